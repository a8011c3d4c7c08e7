#!/usr/bin/env bash
# Benchmark of the launcher's start (bench/, not part of the tests): builds the launcher and the
# benchmark programs in release mode into build-bench/, lays out a demo home (scripts/
# make-demo-home.sh) with its update repository as the local robots server and its database
# server, and on a private Xvfb display measures, turn by turn, $SMK_BENCH_RUNS (7) starts of
# the launcher and of a minimal Qt program that shows one window: the time from the process
# start until its window is shown, and its resident memory 3 s later. Prints the medians and
# the ratios with their goals, then stops everything it started.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SMK_BENCH_BUILD_DIR:-$root/build-bench}
runs=${SMK_BENCH_RUNS:-7}
idle_ms=3000

echo "Building the launcher and the benchmark programs (release) into $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSMK_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target KOASMK KOAUpdate smk_bench_window_start smk_bench_minimal_window

source "$root/scripts/lib.sh"
source "$root/scripts/bench-turns.sh"
db_port=$(free_port "${SMK_BENCH_DB_PORT:-13480}")
https_port=$(free_port "${SMK_BENCH_HTTPS_PORT:-18480}" 2)

work=$build/bench-launcher
programs=$work/programs
mkdir -p "$programs"
cp "$build/src/launcher/KOASMK.exe" "$build/src/updater/KOAUpdate.exe" "$programs/"
repository=$root/scripts/demo-repository.sh
runtime=$(mktemp -d /tmp/smk-bench-runtime.XXXXXX)
xvfb=""
cleanup() {
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null || true
    fi
    bash "$root/scripts/mariadb/mariadb-server.sh" stop "$work" "$db_port"
    bash "$repository" stop "$work" "$https_port"
    rm -rf "$runtime"
}
trap cleanup EXIT

bash "$repository" start "$work" "$https_port" "$programs"
SMK_DEMO_HTTPS_PORT=$https_port SMK_DEMO_DB_PORT=$db_port bash "$root/scripts/make-demo-home.sh" "$work"

start_xvfb /dev/null

export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$runtime
export SMK_HOME=$work/home SMK_DRIVE_ROOT=$work/drives SMK_INTERNET_STATE=1
export SMK_CA_FILE=$work/repository/ca.pem SMK_SERVICE_MANAGER=supervised
watch=$build/bench/smk_bench_window_start
launcher=$build/src/launcher/KOASMK.exe
minimal=$build/bench/smk_bench_minimal_window

# The first start brings up the database service, which then runs like a service.
echo "Warm-up start of the launcher (starts its database server on port $db_port)"
"$watch" "$idle_ms" "$launcher" >/dev/null

# "shown_ms=<ms> rss_kib=<KiB>" becomes "<ms> <KiB>".
measure_reference() { "$watch" "$idle_ms" "$minimal" | sed 's/[a-z_]*=//g'; }
measure_launcher() { "$watch" "$idle_ms" "$launcher" | sed 's/[a-z_]*=//g'; }
compare_starts "$runs" "minimal Qt program" 1.5 \
    "Release build, Xvfb, database and robots server local"
