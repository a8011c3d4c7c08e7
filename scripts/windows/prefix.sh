#!/usr/bin/env bash
# Makes a private Wine prefix ready for our Windows programs (idempotent): Japanese locale and
# code page 932, a Japanese font the programs can use, and no dialogs of Wine's own.
#
# Usage: scripts/windows/prefix.sh PREFIX
# Run programs in it with: WINEPREFIX=PREFIX LANG=ja_JP.UTF-8 WINEDEBUG=-all wine PROGRAM.exe
set -euo pipefail
prefix=$(realpath -m "$1")
export WINEPREFIX=$prefix LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all WINEARCH=win64
# No Gecko or Mono installers: nothing here needs them, and they would ask.
export WINEDLLOVERRIDES="mscoree=;mshtml="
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
