#!/usr/bin/env bash
# Benchmark of the Windows launcher's start under Wine (bench/, not part of the tests): builds
# the Windows programs (scripts/windows/build.sh) and smk_bench_bare_client.exe into
# build-windows-bench/, and the Linux window watcher into build-bench/. It lays out a demo home
# (scripts/make-demo-home.sh) with its update repository as the local robots server, and in a
# private Wine prefix installs the launcher as on a workstation: the program folder
# C:\Soramek is its home, the claims system on drive C, and the "MariaDB" service (the demo's
# database server behind linux-bridge.exe) running. Then on a private Xvfb display, with one
# wineserver for the whole run, it measures, turn by turn, $SMK_BENCH_RUNS (7) starts of
# KOASMK.exe and of smk_bench_bare_client.exe (a bare Qt program with the same I/O: one query,
# one HTTPS fetch, one window of Japanese text): the time from the process start until its window
# is shown, and its resident memory 3 s later. Prints the medians and the ratios with their
# goals, then stops everything it started.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${SMK_WINDOWS_BENCH_BUILD_DIR:-$root/build-windows-bench}
host_build=${SMK_BENCH_BUILD_DIR:-$root/build-bench}
runs=${SMK_BENCH_RUNS:-7}
idle_ms=3000
# The launcher's window and the bare program's both carry the product name; message boxes do not.
title=ソラメク

echo "Building the Windows programs and the baseline (release) into $build"
mkdir -p "$build"
if ! CMAKE_BUILD_PARALLEL_LEVEL=2 SMK_WINDOWS_BUILD_DIR=$build \
    bash "$root/scripts/windows/build.sh" -DSMK_BENCH=ON >"$build/bench-build.log" 2>&1; then
    cat "$build/bench-build.log" >&2
    exit 1
fi
cmake --build "$build" -j2 --target smk_bench_bare_client
dist=$build/dist
echo "Building the window watcher into $host_build"
cmake -S "$root" -B "$host_build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DSMK_BENCH=ON >/dev/null
cmake --build "$host_build" -j2 --target smk_bench_window_start
watch=$host_build/bench/smk_bench_window_start
work=$build/bench-launcher
mkdir -p "$work"
source "$root/scripts/windows/lib.sh"
source "$root/scripts/bench-turns.sh"
bridge=$(linux_bridge "$build")

db_port=$(free_port "${SMK_BENCH_DB_PORT:-13490}")
https_port=$(free_port "${SMK_BENCH_HTTPS_PORT:-18490}" 2)

repository=$root/scripts/demo-repository.sh
prefix=$work/prefix
xvfb=""
wine_up=""
cleanup() {
    if [[ -n $wine_up ]]; then
        mariadb_service_stop || true
        wineserver -k 2>/dev/null || true
    fi
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null || true
    fi
    bash "$root/scripts/mariadb/mariadb-server.sh" stop "$work" "$db_port"
    bash "$repository" stop "$work" "$https_port"
}
trap cleanup EXIT

bash "$repository" start "$work" "$https_port" "$dist"
SMK_DEMO_HTTPS_PORT=$https_port SMK_DEMO_DB_PORT=$db_port bash "$root/scripts/make-demo-home.sh" "$work"

start_xvfb /dev/null

echo "Installing the launcher and the MariaDB service in the Wine prefix $prefix"
bash "$root/scripts/windows/prefix.sh" "$prefix"
unset SMK_HOME SMK_DRIVE_ROOT
wine_env "$prefix"
export DISPLAY=:$display
wineserver -p
wine_up=1

c=$prefix/drive_c
# The launcher's home is its own folder: the demo home with the programs over it.
rm -rf "$c/Soramek" "$c/BareClient" "$c/カナリエ"
mkdir -p "$c/Soramek" "$c/BareClient"
cp -a "$work/home/." "$c/Soramek/"
# The Linux home's client is a link to Linux svn: the installed one replaces it, not what it names.
rm -f "$c/Soramek/subversion/svn.exe"
cp -a "$dist/." "$c/Soramek/"
cp -a "$dist/." "$c/BareClient/"
rm "$c/BareClient/KOASMK.exe" "$c/BareClient/KOAUpdate.exe"
cp "$build/bench/smk_bench_bare_client.exe" "$c/BareClient/"
cp -a "$work/drives/C/カナリエ" "$c/"

server=$(mariadb_server_folder)
mkdir -p "$server/data"
cp "$work/drives/C/Program Files/MariaDB 10.4/data/my.ini" "$server/data/"
# As root, mariadbd runs only when told to.
as_root=()
[[ $(id -u) -eq 0 ]] && as_root=(--user=root)
# A service has no console: the server's messages go to a file of ours.
mariadb_service_install "$bridge" "${as_root[@]}" "--log-error=$work/mysqld.service.err"
mariadb_service_start || { echo "bench-launcher: the MariaDB service did not start" >&2; exit 1; }

# The demo CA is trusted as a workstation trusts its server's: in the machine's certificate store,
# for the launcher and the bare client alike.
bash "$root/scripts/windows/trust-ca.sh" "$prefix" "$work/repository/ca.pem"
# Wine hands the Linux environment to Windows programs.
SMK_BENCH_DB_USER=$(sed -n 's/^user=//p' "$work/app.cnf")
SMK_BENCH_DB_PASSWORD=$(sed -n 's/^password="\(.*\)"$/\1/p' "$work/app.cnf")
export SMK_BENCH_DB_USER SMK_BENCH_DB_PASSWORD
# The watcher starts programs by their path.
wine=$(command -v wine)
launcher=("$wine" 'C:\Soramek\KOASMK.exe')
bare=("$wine" 'C:\BareClient\smk_bench_bare_client.exe' "$db_port" jdata
    "https://localhost:$https_port/robots.txt")

# "shown_ms=<ms> rss_kib=<KiB>" becomes "<ms> <KiB>".
measure() {
    "$watch" --title "$title" "$idle_ms" "$@" | sed 's/[a-z_]*=//g'
}
measure_reference() { measure "${bare[@]}"; }
measure_launcher() { measure "${launcher[@]}"; }
echo "Warm-up start of each program"
measure_reference >/dev/null
measure_launcher >/dev/null
compare_starts "$runs" "bare Qt program" 1.2 \
    "Release build, Wine $(wine --version | sed 's/^wine-//'), Xvfb, database and robots server local"
