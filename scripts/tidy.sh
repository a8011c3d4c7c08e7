#!/usr/bin/env bash
# clang-tidy with the checks of .clang-tidy (the bugprone and performance groups) on the C++
# sources changed since BASE (default: the last commit), with the compile commands of the build in
# $SMK_BUILD_DIR (default build/, made by scripts/build.sh). Fails when it finds something. Files
# that tree does not compile (the Windows parts) are left to the Windows build's warnings.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
base=${1:-HEAD~1}
build=${SMK_BUILD_DIR:-$root/build}
cd "$root"
if ! git rev-parse --verify -q "$base^{commit}" >/dev/null; then
    echo "No commit $base to compare with."
    exit 0
fi
mapfile -t changed < <(git diff --name-only --diff-filter=AM "$base" -- '*.cpp')
files=()
for file in "${changed[@]}"; do
    grep -qF "\"file\": \"$root/$file\"" "$build/compile_commands.json" && files+=("$file")
done
if ((${#files[@]} == 0)); then
    echo "No C++ source changed since $base."
    exit 0
fi
clang-tidy -p "$build" --quiet --warnings-as-errors='*' "${files[@]}"
