#!/usr/bin/env bash
# Configures and builds into $SMK_BUILD_DIR (default: build/ in the source tree).
# SMK_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer; SMK_WERROR=1 treats
# compiler warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SMK_BUILD_DIR:-$root/build}
sanitize=OFF
[[ ${SMK_SANITIZE:-0} == 1 ]] && sanitize=ON
werror=OFF
[[ ${SMK_WERROR:-0} == 1 ]] && werror=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSMK_SANITIZE=$sanitize -DSMK_WERROR=$werror \
    -DBUILD_TESTING=ON
cmake --build "$build" -j"$(nproc)"
