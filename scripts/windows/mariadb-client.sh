#!/usr/bin/env bash
# Replaces the MariaDB client library of Qt for Windows (QT_FOLDER/bin/libmariadb.dll) by the same
# Connector/C built with libmariadb-temporal-length.patch, without which the toolkit's MySQL driver
# reads every date of a prepared statement as invalid. The source is the libmariadb part of
# Debian's mariadb source package (the newest that downloads), as Qt for Windows was built with.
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
# Debian's deb-src entries, derived from the machine's apt sources, with a private package state.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] && sed -E 's/^Types:.*/Types: deb-src/' "$f" && echo
done >"$work/apt/src.sources"
if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb ' /etc/apt/sources.list | while read -r _ uri suite comps; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$comps"
    done >>"$work/apt/src.sources"
fi
apt_options=(-o Dir::Etc::sourcelist="$work/apt/src.sources" -o Dir::Etc::sourceparts=/nonexistent
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
apt-get -q "${apt_options[@]}" update >"$work/update.log" 2>&1 ||
    { tail "$work/update.log"; exit 1; }
# A suite's index may name files that its mirror does not serve: the newest that downloads.
fetched=
for v in $(apt-cache "${apt_options[@]}" showsrc mariadb 2>/dev/null | sed -n 's/^Version: //p' |
    sort -u -r -V); do
    if (cd "$work" && apt-get -q "${apt_options[@]}" -o APT::Sandbox::User=root source \
        --download-only "mariadb=$v" >>"$work/fetch.log" 2>&1); then
        fetched=$v
        break
    fi
done
[[ -n $fetched ]] || { tail "$work/fetch.log"; echo "No mariadb source downloads" >&2; exit 1; }
orig=$(ls "$work"/mariadb_*.orig.tar.gz | sort -V | tail -1)
top=$(basename "$orig" .orig.tar.gz)
top=${top/_/-}
tar xzf "$orig" -C "$work" --wildcards "$top/libmariadb/*"
(cd "$work/$top/libmariadb" && patch -p1 -s <"$patch_file")
echo "Building MariaDB Connector/C of mariadb $fetched with $(basename "$patch_file")"
cmake -G Ninja -S "$work/$top/libmariadb" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SSL=SCHANNEL -DWITH_UNIT_TESTS=OFF -DWITH_CURL=OFF -DWITH_EXTERNAL_ZLIB=OFF \
    >"$work/configure.log" 2>&1 || { tail -30 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target libmariadb >"$work/build.log" 2>&1 ||
    { grep -m3 -A8 error "$work/build.log"; exit 1; }
install -m 755 "$work/build/libmariadb/libmariadb.dll" "$qt/bin/libmariadb.dll"
install -m 755 "$work/build/libmariadb/libmariadb.dll" "$qt/lib/mariadb/libmariadb.dll"
echo "$want" >"$stamp"
