#!/usr/bin/env bash
# The programs as installed, under Wine (run by scripts/windows/wine-run.sh in a prefix of its own),
# with a window-platform plugin planted wherever a standard user could make the toolkit look: in
# C:\plugins (once C:\lib\libQt6Core.a exists, the toolkit takes the parent of its DLLs' folder,
# C:\ for C:\Soramek, as its prefix), in a folder that QT_PLUGIN_PATH names and in one that
# QT_QPA_PLATFORM_PLUGIN_PATH names. The updater starts with its own plugin, and nothing planted
# is loaded (the planted DLL marks any load of it).
#
# Usage: planted-plugins.sh WINDOWS_BUILD_DIR PLANTED_DLL   (dist/ laid out by scripts/windows/build.sh)
set -euo pipefail
dist=$1/dist
planted=$2
drive=$WINEPREFIX/drive_c
home=$drive/Soramek
cp -r "$dist" "$home"
mkdir -p "$drive/lib"
: >"$drive/lib/libQt6Core.a"
for place in plugins/platforms/qwindows.dll planted/platforms/qwindows.dll \
    planted-qpa/qwindows.dll; do
    mkdir -p "$(dirname "$drive/$place")"
    cp "$planted" "$drive/$place"
done
# What the user's own environment may hold (Wine gives a program these, not the Linux ones).
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /d 'C:\planted' /f >/dev/null
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM_PLUGIN_PATH /d 'C:\planted-qpa' /f >/dev/null

# A workstation not yet migrated: the updater starts, logs its start and says so in a message box,
# which stays until the updater is ended.
wine 'C:\Soramek\KOAUpdate.exe' >/dev/null 2>&1 &
started=$(printf 'KOAUpdate開始' | iconv -f UTF-8 -t CP932)
for _ in $(seq 600); do
    grep -qF "$started" "$home/log/KOAUpdate.log" 2>/dev/null && break
    sleep 0.1
done
failures=0
if grep -qF "$started" "$home/log/KOAUpdate.log" 2>/dev/null; then
    echo "ok: the updater started with its own window platform"
else
    echo "FAILED: the updater did not start"
    failures=1
fi
wineserver -k
loaded=$(find "$drive" -name '*.loaded')
if [[ -z $loaded ]]; then
    echo "ok: no planted plugin was loaded"
else
    echo "FAILED: loaded: $loaded"
    failures=1
fi
exit $failures
