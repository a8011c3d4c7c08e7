#!/usr/bin/env bash
# Benchmark of the Windows updater under Wine (bench/, not part of the tests), against the same
# svn.exe commands run directly from a batch file (cmd /c), with the product's own svn.exe:
#
#   1. the ordinary run over up-to-date working copies ("KOAUpdate.exe /n": internet check,
#      clean-up, revert and update of "bin" and "data", the member upload with nobody to upload)
#      against the six svn commands of its folders;
#   2. a first check-out of "bin" and a "data" of 1,500 files ("KOAUpdate.exe /n" on a home
#      without working copies) against "svn co" of both.
#
# Builds the Windows programs (scripts/windows/build.sh) into build-windows-bench/, starts the demo
# repository (loopback ports from 18600, SMK_BENCH_HTTPS_PORT) with the check-out tree added, lays
# out the demo home (its database server from 13600, SMK_BENCH_DB_PORT), installs the programs in
# C:\Soramek of a private Wine prefix, runs each pair SMK_BENCH_RUNS times (7) in turn with one
# wineserver, prints the medians and ratios (goal <= 1.1 for both) and the size of the delivered
# client folder (goal <= 15 MB), then stops what it started.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${SMK_WINDOWS_BENCH_BUILD_DIR:-$root/build-windows-bench}
runs=${SMK_BENCH_RUNS:-7}
files=1500
source "$root/scripts/windows/lib.sh"
source "$root/scripts/bench-turns.sh"

echo "Building the Windows programs (release) into $build"
mkdir -p "$build"
if ! CMAKE_BUILD_PARALLEL_LEVEL=2 SMK_WINDOWS_BUILD_DIR=$build \
    bash "$root/scripts/windows/build.sh" >"$build/bench-build.log" 2>&1; then
    cat "$build/bench-build.log" >&2
    exit 1
fi
dist=$build/dist
work=$build/bench-updater
mkdir -p "$work"
db_port=$(free_port "${SMK_BENCH_DB_PORT:-13600}")
https_port=$(free_port "${SMK_BENCH_HTTPS_PORT:-18600}" 2)
repository=$root/scripts/demo-repository.sh
prefix=$work/prefix
wine_up=""
cleanup() {
    [[ -n $wine_up ]] && { wineserver -k 2>/dev/null || true; }
    bash "$root/scripts/mariadb/mariadb-server.sh" stop "$work" "$db_port" || true
    bash "$repository" stop "$work" "$https_port" || true
}
trap cleanup EXIT

bash "$repository" start "$work" "$https_port" "$dist"
SMK_DEMO_HTTPS_PORT=$https_port SMK_DEMO_DB_PORT=$db_port bash "$root/scripts/make-demo-home.sh" "$work"
bash "$root/scripts/mariadb/mariadb-server.sh" start "$work" "$db_port" >/dev/null

# The check-out tree: "checkout/bin" with one file, "checkout/data" with the demo's data files and
# 1,500 small ones.
repo=$work/repository/svn/smk
tree=$work/checkout-tree
rm -rf "$tree"
mkdir -p "$tree/bin" "$tree/data"
echo "program" >"$tree/bin/readme.txt"
# The data files the run reads (member lists, version ini, news) besides the many.
cp "$work/home/data"/*.* "$tree/data/"
for ((i = 0; i < files; i++)); do
    printf 'file %d\r\n' "$i" >"$tree/data/item$i.txt"
done
svn import -q -m "check-out tree" "$tree" "file://$repo/checkout"
chown -R --reference="$repo" "$repo"

echo "Installing the programs in a fresh Wine prefix $prefix"
# Its certificate store keeps the CAs of earlier runs, whose repository had another demo CA.
rm -rf "$prefix"
bash "$root/scripts/windows/prefix.sh" "$prefix"
wine_env "$prefix"
wineserver -p
wine_up=1
c=$prefix/drive_c
home=$c/Soramek
rm -rf "$home" "$c/カナリエ" "$c/bench"
mkdir -p "$home" "$c/bench"
cp -a "$work/home/." "$home/"
# The Linux home's client is a link to Linux svn: the installed one replaces it, not what it names.
rm -f "$home/subversion/svn.exe"
cp -a "$dist/." "$home/"
cp -a "$work/drives/C/カナリエ" "$c/"
server=$(mariadb_server_folder)
mkdir -p "$server/data"
cp "$work/drives/C/Program Files/MariaDB 10.4/data/my.ini" "$server/data/"
ca=$work/repository/ca.pem
printf '[global]\r\nssl-authority-files = %s\r\n' "$(windows_path "$ca")" >"$home/subversion/config/servers"
base=https://localhost:$https_port
ini() { # <repository root>: the member upload goes to the demo repository's "setInfo"
    printf '[config]\r\nurl=%s\r\nrobots=%s\r\n[svn]\r\nconfigdir=C:\\Soramek\\subversion\\config\r\ntesturl=%s\r\n' \
        "$1" "$base/robots.txt" "$base/repos/smk/" >"$home/config/KOAUpdate.ini"
}
# The updater's internet check trusts the demo CA through the machine's certificate store.
bash "$root/scripts/windows/trust-ca.sh" "$prefix" "$ca"

# The baselines: the same commands with the same options, the password on standard input.
printf 'qt318m' >"$c/bench/password.txt"
options='--username koamurakai --password-from-stdin --no-auth-cache --non-interactive --config-dir C:\Soramek\subversion\config'
svn_exe='"C:\Soramek\subversion\svn.exe"'
{
    echo '@echo off'
    for folder in bin data; do
        for command in cleanup "revert --depth immediates" update; do
            printf '%s %s %s -q C:\\Soramek\\%s < C:\\bench\\password.txt\r\n' \
                "$svn_exe" "$command" "$options" "$folder"
        done
    done
} >"$c/bench/update.cmd"
{
    echo '@echo off'
    for folder in bin data; do
        printf '%s co %s -q %s/repos/smk/checkout/%s C:\\Soramek\\%s < C:\\bench\\password.txt\r\n' \
            "$svn_exe" "$options" "$base" "$folder" "$folder"
    done
} >"$c/bench/checkout.cmd"

updater() { wine 'C:\Soramek\KOAUpdate.exe' /n >/dev/null 2>&1; }
no_copies() { rm -rf "${home:?}/bin" "${home:?}/data"; }
compare() { # <title> <prepare> <ours> <theirs>
    local ours=() theirs=() i
    for ((i = 0; i < runs; i++)); do
        $2
        ours+=("$(timed "$3")")
        $2
        theirs+=("$(timed "$4")")
    done
    local a b
    a=$(median "${ours[@]}") b=$(median "${theirs[@]}")
    echo "$1, $runs runs each, ms:"
    echo "  KOAUpdate.exe /n         ${ours[*]}  median $a"
    echo "  svn.exe commands (cmd)   ${theirs[*]}  median $b"
    awk -v a="$a" -v b="$b" 'BEGIN { printf "  ratio %.3f (goal <= 1.1)\n", a / b }'
}
update_commands() { wine cmd /c 'C:\bench\update.cmd' >/dev/null 2>&1; }
checkout_commands() { wine cmd /c 'C:\bench\checkout.cmd' >/dev/null 2>&1; }
nothing() { :; }

# The first run brings the copies to the newest revision; the measured ones find them up to date.
ini "$base/repos/smk/"
updater
update_commands
compare "Run over up-to-date working copies (bin, data)" nothing updater update_commands
ini "$base/repos/smk/checkout/"
compare "First check-out of bin and a data folder of $files files" no_copies updater \
    checkout_commands
echo "Delivered client folder (subversion\\): $(du -sb "$dist/subversion" | cut -f1) bytes" \
    "(svn.exe $(stat -c %s "$dist/subversion/svn.exe"); goal <= 15 MB)"
