#!/usr/bin/env bash
# Sets everything up and runs the launcher on the built-in demo home. Run as root on Debian.
# Without a display the launcher runs on a virtual one (Xvfb). Ports: the demo's database
# server $SMK_DEMO_DB_PORT (13406), its HTTPS update repository $SMK_DEMO_HTTPS_PORT (18406).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SMK_BUILD_DIR:-$root/build}
demo=$build/demo
export SMK_DEMO_HTTPS_PORT=${SMK_DEMO_HTTPS_PORT:-18406}
export SMK_DEMO_DB_PORT=${SMK_DEMO_DB_PORT:-13406}

step() { printf '\n== %s\n' "$*"; }

step "Installing the Debian packages that building and the demo need (scripts/setup.sh)"
bash "$root/scripts/setup.sh"

step "Building the programs KOASMK.exe and KOAUpdate.exe (no tests) into $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target KOASMK KOAUpdate
programs=$demo/programs
mkdir -p "$programs"
cp "$build/src/launcher/KOASMK.exe" "$build/src/updater/KOAUpdate.exe" "$programs/"

step "Building the screenshot tool (scripts/demo/screenshot) into $build/demo-tools"
cmake -S "$root/scripts/demo/screenshot" -B "$build/demo-tools" -DCMAKE_BUILD_TYPE=Release \
    >/dev/null
cmake --build "$build/demo-tools" -j"$(nproc)"

step "Starting the update repository: Apache with Subversion on https://localhost:$SMK_DEMO_HTTPS_PORT/repos/smk/ and a demo CA"
repository=$root/scripts/demo-repository.sh
bash "$repository" start "$demo" "$SMK_DEMO_HTTPS_PORT" "$programs"
trap 'step "Stopping the update repository"; bash "$repository" stop "$demo" "$SMK_DEMO_HTTPS_PORT"' EXIT

step "Laying out the demo home $demo/home (version-up pending, news, sample practitioner, database)"
bash "$root/scripts/make-demo-home.sh" "$demo"

export SMK_HOME=$demo/home
export SMK_DRIVE_ROOT=$demo/drives
export SMK_INTERNET_STATE=${SMK_INTERNET_STATE:-1}
# The launcher's and the updater's HTTPS checks trust the demo CA only.
export SMK_CA_FILE=$demo/repository/ca.pem
# The demo's database server runs as our own child process, started by the launcher.
export SMK_SERVICE_MANAGER=supervised
# A runtime folder of our own (mode 0700): the single-instance locks live there, and Qt wants it.
XDG_RUNTIME_DIR=$(mktemp -d /tmp/smk-demo-runtime.XXXXXX)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"; step "Stopping the update repository"; bash "$repository" stop "$demo" "$SMK_DEMO_HTTPS_PORT"' EXIT

run=(bash "$root/scripts/demo/run-launcher.sh" "$build/src/launcher/KOASMK.exe"
    "$build/demo-tools/smk-screenshot" "$demo/launcher.png")
step "Starting the launcher (its database server keeps running afterwards: bash scripts/mariadb/mariadb-server.sh stop $demo $SMK_DEMO_DB_PORT)"
if [[ -n ${DISPLAY:-} ]]; then
    "${run[@]}"
else
    echo "No display: the launcher runs on a virtual one (Xvfb); end it with Ctrl+C."
    xvfb-run -a -s "-screen 0 1280x800x24" "${run[@]}"
fi
