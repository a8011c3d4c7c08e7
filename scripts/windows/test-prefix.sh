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
source "$here/lib.sh"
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
    key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
    (
        wine_env "$dir/template"
        folders=()
        for folder in "${@:3}"; do
            folders+=("$(windows_path "$folder")")
        done
        path=$(wine reg query "$key" /v PATH | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p')
        IFS=';'
        [[ ";$path;" == *";${folders[*]};"* ]] ||
            wine reg add "$key" /v PATH /t REG_EXPAND_SZ /d "$path;${folders[*]}" /f >/dev/null
        # Windows 10, as on the workstations (Wine says Windows 7 by default).
        wine reg add 'HKCU\Software\Wine' /v Version /d win10 /f >/dev/null
        wineserver -k 2>/dev/null || true
    )
    start_xvfb "$dir/xvfb.log" 1280x1024x24
    echo "$xvfb" >"$dir/xvfb.pid"
    echo ":$display" >"$dir/display"
    echo "Wine template $dir/template, display $(cat "$dir/display")"
    ;;
stop)
    stop_display
    wine_env "$dir/template"
    wineserver -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
