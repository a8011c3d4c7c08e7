#!/usr/bin/env bash
# Puts the Subversion client that the product delivers for Windows (svn.exe and its licences) into
# a folder and prints that folder on its last line.
#
# Usage: scripts/windows/svn-client.sh [FOLDER]
#
# FOLDER defaults to $SMK_SVN_WINDOWS, else ~/.cache/soramek/svn-1.14.2-mingw-w64-x86_64. It is
# unpacked from the team's prebuilt archive ../shared/toolchains/svn-1.14.2-mingw-w64-x86_64.tar.zst
# when that is there and its checksum (the .sha256 file beside it) holds, else built from Debian's
# source packages by scripts/windows/svn/build-svn-mingw.sh (about 10 minutes on 2 cores). A
# folder that is ready (its build stamp matches the build script) is used as it is. The archive is
# made from a built folder with `tar --zstd -cf NAME.tar.zst -C "$(dirname FOLDER)" NAME`.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
name=svn-1.14.2-mingw-w64-x86_64
svn=$(realpath -m "${1:-${SMK_SVN_WINDOWS:-$HOME/.cache/soramek/$name}}")
archive=$root/../shared/toolchains/$name.tar.zst
build=$root/scripts/windows/svn/build-svn-mingw.sh

if [[ ! -f $svn/svn.exe ]] && [[ -f $archive && -f $archive.sha256 ]] &&
    (cd "$(dirname "$archive")" && sha256sum --quiet -c "$name.tar.zst.sha256"); then
    echo "Unpacking $archive" >&2
    mkdir -p "$(dirname "$svn")"
    work=$(mktemp -d "$(dirname "$svn")/.unpack-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    tar --zstd -xf "$archive" -C "$work"
    rm -rf "$svn"
    mv "$work/$name" "$svn"
fi
# Builds only when the folder's stamp does not match the build script's sources.
bash "$build" "$svn" >&2
echo "$svn"
