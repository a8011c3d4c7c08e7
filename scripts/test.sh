#!/usr/bin/env bash
# Sets everything up and runs every test. Run as root on Debian.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "${SMK_BUILD_DIR:-$root/build}"
if [[ ${SMK_SANITIZE:-0} == 1 ]]; then
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --output-on-failure -j2
