#!/usr/bin/env bash
# Builds the Subversion command-line client that the product delivers, for 64-bit Windows, with
# Debian's mingw-w64 (posix threads), from Debian's source packages with their Debian patches:
# subversion 1.14, serf, OpenSSL, APR, APR-util, expat, SQLite, zlib, lz4 and utf8proc.
#
# Usage: scripts/windows/svn/build-svn-mingw.sh OUT
#
# OUT gets svn.exe, linked statically (it needs no DLL but Windows' own), stripped, and the
# licences of what it holds in OUT/licenses. Only ra_serf is in it (https and http URLs). It trusts
# the CAs named by `ssl-authority-files` in its configuration's `servers` file and, when a
# certificate's issuer is unknown to those, the Windows certificate store (CryptoAPI), as the
# Windows builds of Subversion do. A finished OUT holds a stamp of this folder's files (and notes the
# source versions); a second run with the same stamp returns at once. About 10 minutes on 2 cores;
# sources and build trees go to OUT.work (about 400 MB, removed after a successful run).
# OpenSSL builds with its own Configure, APR, APR-util and expat with their own CMake files;
# CMakeLists.txt here builds serf (upstream builds it with SCons), the small libraries and svn.exe.
# Needs root only to install missing Debian packages.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ $# -eq 1 ]] || { sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2; }
out=$(realpath -m "$1")
work=$out.work
jobs=${JOBS:-2}
say() { echo "== build-svn-mingw: $*"; }

packages=(gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake
    ninja-build perl make gcc tcl dpkg-dev xz-utils patch)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The stamp covers this folder and the compiler; the source versions are noted beside it.
stamp=$( { cat "$here"/CMakeLists.txt "$here"/*.sh "$here"/*.c "$here"/config/* "$here"/patches/* \
    "$here"/../debian-source.sh; x86_64-w64-mingw32-gcc-posix -dumpfullversion; } |
    sha256sum | cut -c1-16)
if [[ -f $out/svn.exe && $(head -1 "$out/.build-svn-mingw.stamp" 2>/dev/null) == "$stamp" ]]; then
    say "$out is up to date"
    exit 0
fi

started=$SECONDS
rm -rf "$work"
mkdir -p "$work/src" "$work/build"
source "$here/../debian-source.sh"
debian_source_init "$work"
declare -A version
for pkg in subversion serf openssl apr apr-util expat sqlite3 zlib lz4 utf8proc; do
    version[$pkg]=$(debian_source "$pkg" "$work/src/$pkg")
    say "source $pkg ${version[$pkg]}"
done
deps=$work/deps
mkdir -p "$deps/include" "$deps/lib"
toolchain=$here/../qt/mingw-w64-x86_64.cmake
cmake_target=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CROSSCOMPILING_EMULATOR= -DCMAKE_INSTALL_PREFIX="$deps" -DCMAKE_FIND_ROOT_PATH="$deps")
run() {  # run LOG COMMAND...: quiet unless it fails
    local log=$1
    shift
    "$@" >>"$log" 2>&1 || { tail -30 "$log" >&2; say "failed: $*"; exit 1; }
}

say "OpenSSL"
# Its own configuration and certificate folders are where only administrators write on Windows
# (OpenSSL's default there), and no configuration file is read: nothing a user could plant below a
# build path that a workstation may have (C:\tmp\...) changes what the client trusts.
(cd "$work/src/openssl" &&
    run "$work/build/openssl.log" ./Configure mingw64 --cross-compile-prefix=x86_64-w64-mingw32- \
        --prefix="$deps" --libdir=lib --openssldir="C:/Program Files/Common Files/SSL" \
        no-autoload-config no-shared no-tests no-module no-engine no-legacy no-dso &&
    run "$work/build/openssl.log" make -j"$jobs" build_libs &&
    run "$work/build/openssl.log" make install_dev)

say "expat"
run "$work/build/expat.log" cmake -S "$work/src/expat/expat" -B "$work/build/expat" "${cmake_target[@]}" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
# Debian's security patches test "#if XML_DTD == 1", while expat's CMake defines it empty.
sed -i -E 's/^#define (XML_DTD|XML_NS)$/#define \1 1/' "$work/build/expat/expat_config.h"
run "$work/build/expat.log" cmake --build "$work/build/expat" --target install -j "$jobs"

# APR's Windows headers want the full Winsock and IP helper declarations before their lean
# windows.h, which the MinGW headers do not give the way the Windows SDK's do.
winsock_first="-D_WIN32_WINNT=0x0601 -include winsock2.h -include ws2tcpip.h"
say "APR"
# The character table generator runs on the build machine, so it is built for it.
gcc -DWIN32 -O1 -o "$work/build/gen_test_char" "$work/src/apr/tools/gen_test_char.c"
sed -i "s|\$<TARGET_FILE:gen_test_char>|$work/build/gen_test_char|" "$work/src/apr/CMakeLists.txt"
# The 64-bit atomics are APR's Windows ones (Interlocked*), not the generic mutex-based set that
# its GCC branch would ask for.
run "$work/build/apr.log" cmake -S "$work/src/apr" -B "$work/build/apr" "${cmake_target[@]}" \
    -DMIN_WINDOWS_VER=0x0601 -DCMAKE_C_FLAGS="$winsock_first -include iphlpapi.h \
    -include mswsock.h -DHAVE_ATOMIC_BUILTINS=1 -DHAVE_ATOMIC_BUILTINS64=1"
run "$work/build/apr.log" cmake --build "$work/build/apr" --target apr-1 -j "$jobs"
cp "$work/src/apr/include"/*.h "$work/build/apr/apr.h" "$deps/include/"
cp "$work/build/apr/libapr-1.a" "$deps/lib/"

say "APR-util"
run "$work/build/apr-util.log" cmake -S "$work/src/apr-util" -B "$work/build/apr-util" \
    "${cmake_target[@]}" -DAPR_INCLUDE_DIR="$deps/include" -DAPR_LIBRARIES="$deps/lib/libapr-1.a" \
    -DAPU_HAVE_ODBC=OFF -DAPR_HAS_LDAP=OFF -DAPU_HAVE_CRYPTO=OFF -DCMAKE_C_FLAGS="$winsock_first"
run "$work/build/apr-util.log" cmake --build "$work/build/apr-util" --target aprutil-1 -j "$jobs"
cp "$work/src/apr-util/include"/*.h "$work/build/apr-util"/*.h "$deps/include/"
cp "$work/build/apr-util/libaprutil-1.a" "$deps/lib/"

say "SQLite amalgamation"
mkdir -p "$work/build/sqlite"
(cd "$work/build/sqlite" && run "$work/build/sqlite.log" "$work/src/sqlite3/configure" --disable-tcl &&
    run "$work/build/sqlite.log" make sqlite3.c)

say "Subversion"
for p in "$here"/patches/*.patch; do
    patch -d "$work/src/subversion" -p1 -s <"$p"
done
# The Windows credential store and the Windows certificate store (CryptoAPI) are left out of
# MinGW builds only because old MinGW lacked their headers; these have them.
grep -rl '!defined(__MINGW32__)' "$work/src/subversion/subversion"/{include,libsvn_subr,libsvn_client,svn} |
    xargs sed -i 's/!defined(__MINGW32__)/1/'
run "$work/build/svn.log" cmake -S "$here" -B "$work/build/svn" "${cmake_target[@]}" \
    -DDEPS_PREFIX="$deps" -DSVN_SOURCE="$work/src/subversion" -DSERF_SOURCE="$work/src/serf" \
    -DZLIB_SOURCE="$work/src/zlib" -DLZ4_SOURCE="$work/src/lz4" \
    -DUTF8PROC_SOURCE="$work/src/utf8proc" -DSQLITE_SOURCE="$work/build/sqlite"
run "$work/build/svn.log" cmake --build "$work/build/svn" -j "$jobs"

rm -rf "$out"
mkdir -p "$out/licenses"
install -m 755 "$work/build/svn/svn.exe" "$out/svn.exe"
for pkg in subversion serf openssl apr apr-util; do
    find "$work/src/$pkg" -maxdepth 1 \( -name 'LICENSE*' -o -name 'NOTICE*' \) -exec cat {} + \
        >"$out/licenses/$pkg.txt"
done
cp "$work/src/expat/expat/COPYING" "$out/licenses/expat.txt"
cp "$work/src/zlib/LICENSE" "$out/licenses/zlib.txt"
cp "$work/src/lz4/lib/LICENSE" "$out/licenses/lz4.txt"
cp "$work/src/utf8proc/LICENSE.md" "$out/licenses/utf8proc.txt"
printf 'SQLite is in the public domain.\n' >"$out/licenses/sqlite.txt"
{ echo "$stamp"; for pkg in "${!version[@]}"; do echo "$pkg ${version[$pkg]}"; done | sort; } \
    >"$out/.build-svn-mingw.stamp"
rm -rf "$work"
say "svn.exe $(stat -c %s "$out/svn.exe") bytes in $out, built in $((SECONDS - started)) s"
