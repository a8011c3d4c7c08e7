#!/usr/bin/env bash
# Installs every Debian package that building, testing and the demo need: as root, or as a user
# through sudo.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

packages=(
    build-essential cmake ccache pkg-config
    qt6-base-dev libqt6sql6-mysql libmariadb-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    apache2 openssl libapache2-mod-svn subversion sqlite3
    mariadb-server mariadb-client
    util-linux
    fonts-ipafont-gothic
    xvfb xauth libxcb1-dev xdg-utils
    clang clang-format clang-tidy libclang-rt-14-dev llvm lld
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
