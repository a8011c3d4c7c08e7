#!/usr/bin/env bash
# Every C++ file of the repository is as clang-format writes it (.clang-format); prints the places
# that are not and fails.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "Every C++ file is formatted."
