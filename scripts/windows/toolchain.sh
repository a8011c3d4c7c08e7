#!/usr/bin/env bash
# Sets up what the Windows build needs and prints the folder of Qt for Windows on its last line.
#
# Usage: scripts/windows/toolchain.sh [QT_FOLDER]
#
# Installs the missing Debian packages (mingw-w64 with posix threads, Wine, Xvfb, the host Qt
# tools, a Japanese font and locale). Qt 6.4.2 for Windows goes to QT_FOLDER (default
# $SMK_QT_WINDOWS, else ~/.cache/soramek/qt-6.4.2-mingw-w64-x86_64): unpacked from the team's
# prebuilt archive in ../shared/toolchains when it is there and its checksum holds, else built from
# Debian's source packages by scripts/windows/qt/build-qt-mingw.sh (35 to 50 minutes on 2 cores).
# A folder that is ready is used as it is. Its MariaDB client library is then replaced by a patched
# build (scripts/windows/mariadb-client.sh). The Subversion client that the product delivers goes
# beside it (scripts/windows/svn-client.sh). Needs root (or sudo) only to install packages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/lib.sh"
name=qt-6.4.2-mingw-w64-x86_64
qt=$(realpath -m "${1:-${SMK_QT_WINDOWS:-$HOME/.cache/soramek/$name}}")
archive=$root/../shared/toolchains/$name.tar.zst

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev cmake ninja-build qt6-base-dev qt6-base-dev-tools
    wine wine64 xvfb xauth zstd fonts-ipafont-gothic locales patch nsis
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# Code page 932 under Wine comes from a Japanese locale.
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
    as_root localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

ready=$qt/lib/cmake/Qt6/qt.toolchain.cmake
if [[ ! -f $ready ]]; then
    if [[ -f $archive && -f $archive.sha256 ]] &&
        (cd "$(dirname "$archive")" && sha256sum --quiet -c "$name.tar.zst.sha256"); then
        echo "Unpacking $archive"
        work=$(mktemp -d "$(dirname "$qt")/.unpack-XXXXXX" 2>/dev/null ||
            { mkdir -p "$(dirname "$qt")" && mktemp -d "$(dirname "$qt")/.unpack-XXXXXX"; })
        trap 'rm -rf "$work"' EXIT
        tar --zstd -xf "$archive" -C "$work"
        rm -rf "$qt"
        mv "$work/$name" "$qt"
    else
        [[ -f $archive ]] && echo "The checksum of $archive does not hold: building Qt instead."
        echo "Building Qt for Windows into $qt (35 to 50 minutes on 2 cores)"
        bash "$root/scripts/windows/qt/build-qt-mingw.sh" "$qt"
    fi
fi
[[ -f $ready ]] || { echo "No Qt for Windows in $qt" >&2; exit 1; }
bash "$root/scripts/windows/mariadb-client.sh" "$qt"
bash "$root/scripts/windows/svn-client.sh" >/dev/null
echo "$qt"
