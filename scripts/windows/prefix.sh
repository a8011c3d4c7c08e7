#!/usr/bin/env bash
# Makes a private Wine prefix ready for our Windows programs (idempotent): Japanese locale and
# code page 932, a Japanese font the programs can use, and no dialogs of Wine's own.
#
# Usage: scripts/windows/prefix.sh PREFIX
# Run programs in it with the environment of wine_env (scripts/windows/lib.sh):
#   (source scripts/windows/lib.sh && wine_env PREFIX && wine PROGRAM.exe)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
prefix=$(realpath -m "$1")
wine_env "$prefix"
if [[ ! -f $prefix/system.reg ]]; then
    mkdir -p "$prefix"
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
fonts=$prefix/drive_c/windows/Fonts
mkdir -p "$fonts"
for font in /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
    /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf; do
    [[ -f $font && ! -e $fonts/$(basename "$font") ]] && ln -s "$font" "$fonts/"
done
exit 0
