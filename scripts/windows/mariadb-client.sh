#!/usr/bin/env bash
# Replaces the MariaDB client library of Qt for Windows (QT_FOLDER/bin/libmariadb.dll) by the same
# Connector/C that reports the length of date buffers of prepared statements, without which the
# toolkit's MySQL driver reads every such date as invalid: built with
# libmariadb-temporal-length.patch where the source still lacks that (3.3.19 and older). The source
# is the libmariadb part of Debian's mariadb source package (the newest that downloads), as Qt for
# Windows was built with.
# Done once per folder (a stamp file records it); about two minutes on 2 cores.
#
# Usage: scripts/windows/mariadb-client.sh QT_FOLDER
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
qt=$(realpath "$1")
patch_file=$here/libmariadb-temporal-length.patch
stamp=$qt/libmariadb.patched
want=$(sha256sum "$patch_file" | cut -d' ' -f1)
[[ -f $stamp && $(cat "$stamp") == "$want" ]] && exit 0

work=$(mktemp -d "${TMPDIR:-/tmp}/smk-libmariadb-XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$here/debian-source.sh"
debian_source_init "$work"
fetched=$(debian_source_download mariadb)
orig=$(ls "$work"/download/mariadb_*.orig.tar.gz | sort -V | tail -1)
top=$(basename "$orig" .orig.tar.gz)
top=${top/_/-}
tar xzf "$orig" -C "$work" --wildcards "$top/libmariadb/*"
# Connector/C 3.3.20 sets the length itself, in the same routine the patch changes.
if grep -q 'length_value= sizeof(MYSQL_TIME)' "$work/$top/libmariadb/libmariadb/mariadb_stmt.c"; then
    echo "Building MariaDB Connector/C of mariadb $fetched (it reports the date lengths itself)"
else
    (cd "$work/$top/libmariadb" && patch -p1 -s <"$patch_file")
    echo "Building MariaDB Connector/C of mariadb $fetched with $(basename "$patch_file")"
fi
cmake -G Ninja -S "$work/$top/libmariadb" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SSL=SCHANNEL -DWITH_UNIT_TESTS=OFF -DWITH_CURL=OFF -DWITH_EXTERNAL_ZLIB=OFF \
    >"$work/configure.log" 2>&1 || { tail -30 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target libmariadb >"$work/build.log" 2>&1 ||
    { grep -m3 -A8 error "$work/build.log"; exit 1; }
install -m 755 "$work/build/libmariadb/libmariadb.dll" "$qt/bin/libmariadb.dll"
install -m 755 "$work/build/libmariadb/libmariadb.dll" "$qt/lib/mariadb/libmariadb.dll"
echo "$want" >"$stamp"
