#!/usr/bin/env bash
# Builds the Windows programs and the Windows test programs (scripts/windows/build.sh with
# BUILD_TESTING on) and runs the tests under Wine, each test program in a Wine prefix of its own;
# the Linux MariaDB and Apache fixtures serve them over loopback.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/windows/build.sh" -DBUILD_TESTING=ON
cd "${SMK_WINDOWS_BUILD_DIR:-$root/build-windows}"
cmake --build .
ctest --output-on-failure -j2
