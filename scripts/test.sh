#!/usr/bin/env bash
# Sets everything up and runs every test. Run as root on Debian the first time, which installs the
# packages; once they are there, any user can run it again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
cd "${SMK_BUILD_DIR:-$root/build}"
if [[ ${SMK_SANITIZE:-0} == 1 ]]; then
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
ctest --output-on-failure -j2
