#!/usr/bin/env bash
# Benchmark of the updater: its ordinary run over up-to-date working copies ("KOAUpdate.exe /n":
# internet check, clean-up, revert and update of "bin" and "data", the member-data upload with
# nobody to upload) against the same svn commands run directly by bench/updater-svn-baseline.sh
# (same folders, account and configuration folder, password on standard input). Builds the updater
# in release mode into build-bench/, starts a private Apache with the test repository
# (tests/support/apache, loopback ports from 18700, SMK_BENCH_HTTPS_PORT) and a private MariaDB
# (from 13460, SMK_BENCH_UPDATER_DB_PORT), runs both SMK_BENCH_RUNS times (default 7) in turn,
# prints the medians and the ratio, and stops the servers.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/lib.sh"
build=${SMK_BENCH_BUILD_DIR:-$root/build-bench}
runs=${SMK_BENCH_RUNS:-7}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DSMK_BENCH=ON >/dev/null
cmake --build "$build" -j2 --target KOAUpdate >/dev/null

https_port=$(free_port "${SMK_BENCH_HTTPS_PORT:-18700}" 2)
db_port=$(free_port "${SMK_BENCH_UPDATER_DB_PORT:-13460}")

work=$build/bench-updater
apache=$root/tests/support/apache/apache-fixture.sh
server=$root/scripts/mariadb/mariadb-server.sh
rm -rf "$work/world"
mkdir -p "$work/world"
world=$(mktemp -d "$work/world/XXXXXX")
stop_all() {
    bash "$apache" stop "$work/apache" "$https_port" || true
    bash "$server" stop "$work/mariadb" "$db_port" || true
    rm -rf "$world"
}
trap stop_all EXIT
bash "$apache" start "$work/apache" "$https_port" >/dev/null
bash "$server" start "$work/mariadb" "$db_port" >/dev/null

# One workstation: the claims system migrated, the database server installed, the updater and the
# svn client below the home folder, the settings pointing at the private servers.
home=$world/home
system=$world/drives/C/カナリエ/カナリエ会員総合システム
mkdir -p "$home/config" "$home/subversion" "$system/DBJob/Keep" "$world/tmp" "$world/svn-config" \
    "$world/drives/C/Program Files"
mkdir -m 700 "$world/run"
: >"$system/SJMAIN.exe"
: >"$system/DBJob/Keep/KoaEndConvjdata"
ln -s "$work/mariadb/drives/C/Program Files/MariaDB 10.4" "$world/drives/C/Program Files/MariaDB 10.4"
cp "$build/src/updater/KOAUpdate.exe" "$home/KOAUpdate.exe"
svn=$home/subversion/svn.exe
ln -s "$(command -v svn)" "$svn"
config=$world/svn-config
printf '[global]\nssl-authority-files = %s\n' "$work/apache/ca.pem" >"$config/servers"
base=https://localhost:$https_port
printf '[config]\r\nurl=%s\r\nrobots=%s\r\n[svn]\r\nconfigdir=%s\r\n' \
    "$base/repos/smk/" "$base/robots.txt" "$config" >"$home/config/KOAUpdate.ini"

export SMK_HOME=$home SMK_DRIVE_ROOT=$world/drives TEMP=$world/tmp XDG_RUNTIME_DIR=$world/run \
    SMK_SERVICE_MANAGER=supervised QT_QPA_PLATFORM=offscreen SMK_CA_FILE=$work/apache/ca.pem \
    SMK_INTERNET_STATE=1

updater() {
    # The offscreen window platform says on standard error what it cannot do.
    "$home/KOAUpdate.exe" /n 2>/dev/null
}
baseline() {
    # The fixture's account; the password reaches the script on its standard input.
    printf 'qt318m\n' | bash "$root/bench/updater-svn-baseline.sh" "$svn" "$config" koamurakai \
        "$home/bin" "$home/data"
}
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

# The first run checks the folders out; the measured ones find them up to date.
updater
baseline
ours=() theirs=()
for ((i = 0; i < runs; i++)); do
    ours+=("$(timed updater)")
    theirs+=("$(timed baseline)")
done
ours_median=$(median "${ours[@]}")
theirs_median=$(median "${theirs[@]}")
echo "updater run over up-to-date working copies (bin, data), $runs runs each, ms:"
echo "  KOAUpdate.exe /n      ${ours[*]}  median $ours_median"
echo "  svn commands (shell)  ${theirs[*]}  median $theirs_median"
awk -v a="$ours_median" -v b="$theirs_median" \
    'BEGIN { printf "  ratio %.3f (goal <= 1.05)\n", a / b }'
