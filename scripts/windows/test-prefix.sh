#!/usr/bin/env bash
# The Windows tests' Wine: a template prefix (scripts/windows/prefix.sh) and a private X display.
#
# Usage: scripts/windows/test-prefix.sh start DIR DLL_FOLDER...
#        scripts/windows/test-prefix.sh stop DIR
#   start  makes DIR/template (kept between runs) with the DLL folders (Linux paths) on the system
#          PATH, which services see too, and starts Xvfb; DIR/display names its display
#   stop   stops Xvfb and the template's wineserver
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$(realpath -m "$2")
mkdir -p "$dir"
stop_display() {
    if [[ -f $dir/xvfb.pid ]]; then
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
        rm -f "$dir/xvfb.pid" "$dir/display"
    fi
}
case $1 in
start)
    stop_display
    bash "$here/prefix.sh" "$dir/template"
    folders=()
    for folder in "${@:3}"; do
        folders+=("Z:${folder//\//\\}")
    done
    key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
    (
        export WINEPREFIX=$dir/template WINEDEBUG=-all
        path=$(wine reg query "$key" /v PATH | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p')
        IFS=';'
        [[ ";$path;" == *";${folders[*]};"* ]] ||
            wine reg add "$key" /v PATH /t REG_EXPAND_SZ /d "$path;${folders[*]}" /f >/dev/null
        # Windows 10, as on the workstations (Wine says Windows 7 by default).
        wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
        wineserver -k 2>/dev/null || true
    )
    # Xvfb picks a free display itself and writes its number once it serves it.
    : >"$dir/display.number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display.number" \
        >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
        [[ -s $dir/display.number ]] && break
        sleep 0.1
    done
    [[ -s $dir/display.number ]] || { echo "Xvfb did not start: $(cat "$dir/xvfb.log")" >&2; exit 1; }
    echo ":$(tr -d '\n' <"$dir/display.number")" >"$dir/display"
    echo "Wine template $dir/template, display $(cat "$dir/display")"
    ;;
stop)
    stop_display
    WINEPREFIX=$dir/template wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
