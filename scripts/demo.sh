#!/usr/bin/env bash
# Sets everything up and runs the launcher on the built-in demo home. Run as root on Debian.
# Without a display the launcher runs on a virtual one (Xvfb).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh"
build=${SMK_BUILD_DIR:-$root/build}
demo=$build/demo
bash "$root/scripts/make-demo-home.sh" "$demo"

export SMK_HOME=$demo/home
export SMK_DRIVE_ROOT=$demo/drives
export SMK_INTERNET_STATE=${SMK_INTERNET_STATE:-1}
# The demo's database server runs as our own child process, started by the launcher.
export SMK_SERVICE_MANAGER=supervised
launcher=$build/src/launcher/KOASMK.exe
echo "demo home: $SMK_HOME"
if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} ]]; then
    exec "$launcher"
fi
echo "no display: running on a virtual one (Xvfb); end with Ctrl+C"
exec xvfb-run -a -s "-screen 0 1280x800x24" "$launcher"
