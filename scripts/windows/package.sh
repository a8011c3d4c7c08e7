#!/usr/bin/env bash
# Makes the setup program build-windows/SoramekSetup-<version>.exe (the launcher's version) from
# build-windows/dist/ of scripts/windows/build.sh, with Debian's NSIS and scripts/windows/setup.nsi,
# and prints its path.
#
# Usage: scripts/windows/package.sh
#   SMK_WINDOWS_BUILD_DIR  the build tree (default build-windows)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${SMK_WINDOWS_BUILD_DIR:-$root/build-windows}
dist=$build/dist
[[ -f $dist/KOASMK.exe ]] || { echo "package: no $dist/KOASMK.exe; run scripts/windows/build.sh" >&2; exit 1; }
command -v makensis >/dev/null || { echo "package: makensis missing; run scripts/windows/toolchain.sh" >&2; exit 1; }
product=$build/Product.nsh
version=$(sed -n 's/^!define VERSION "\(.*\)"$/\1/p' "$product")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "package: no version in $product" >&2; exit 1; }

work=$build/setup
rm -rf "$work"
mkdir -p "$work"
bash "$root/cmake/windows/png-to-ico.sh" "$root/src/ui/icons/soramek.png" "$work/soramek.ico"
# What dist/ holds, for setup.nsi: each file with its folder ("" for the home folder), then the
# folders, deepest first.
(
    cd "$dist"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g' | while read -r f; do
        folder=
        [[ $f == *\\* ]] && folder=${f%\\*}
        printf '!insertmacro SMK_FILE "%s" "%s"\n' "$folder" "${f##*\\}"
    done
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g' | while read -r d; do
        printf '!insertmacro SMK_FOLDER "%s"\n' "$d"
    done
) > "$work/files.nsh"
out=$build/SoramekSetup-$version.exe
makensis -V2 -INPUTCHARSET UTF8 -DPRODUCT_INFO="$product" -DDIST="$dist" \
    -DICON="$work/soramek.ico" -DFILES="$work/files.nsh" -DOUTFILE="$out" \
    "$root/scripts/windows/setup.nsi" >&2
echo "$out"
