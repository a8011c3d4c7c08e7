#!/usr/bin/env bash
# Benchmarks of the practice-data queries (bench/), not part of the tests: builds them in release
# mode into build-bench/, starts a private MariaDB server on a free loopback port, runs them and
# stops the server. Extra arguments go to the benchmark program (Google Benchmark's flags, e.g.
# --benchmark_filter=search). Then the launcher's start (scripts/bench-launcher.sh) and the updater's
# run (scripts/bench-updater.sh).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SMK_BENCH_BUILD_DIR:-$root/build-bench}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSMK_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target smk_bench_practicedata

port_busy() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
port=${SMK_BENCH_DB_PORT:-13450}
while port_busy "$port"; do
    port=$((port + 1))
done

work=$build/bench-mariadb
server=$root/scripts/mariadb/mariadb-server.sh
home=$(mktemp -d)
trap 'bash "$server" stop "$work" "$port"; rm -rf "$home"' EXIT
bash "$server" start "$work" "$port"

SMK_DRIVE_ROOT=$work/drives SMK_HOME=$home TEMP=$home \
    SMK_BENCH_SCHEMA=$root/tests/support/practice_schema.sql \
    SMK_BENCH_CLIENT_CNF=$work/app.cnf \
    "$build/bench/smk_bench_practicedata" "$@"
bash "$root/scripts/bench-launcher.sh"
bash "$root/scripts/bench-updater.sh"
