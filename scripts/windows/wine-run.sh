#!/usr/bin/env bash
# Runs one Windows test program under Wine, in a Wine prefix of its own copied from the template
# of scripts/windows/test-prefix.sh, so that its drive C and registry are its alone; the prefix is
# removed afterwards. The program's exit code is ours (Wine keeps its low byte).
#
# Usage: wine-run.sh PROGRAM.exe [ARGS...]
#        wine-run.sh SCRIPT.sh [ARGS...]   a test that drives several Windows programs: the script
#                                          runs with WINEPREFIX set to the prefix
#   SMK_WINE_DIR            the folder test-prefix.sh made (required)
#   SMK_WINE_TRUST_TEST_CA  1: the prefix's machine store trusts the test CA (SMK_TEST_CA_FILE), as a
#                           workstation trusts its update server's, for the programs run as processes
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/lib.sh"
dir=${SMK_WINE_DIR:?SMK_WINE_DIR names the folder of test-prefix.sh}
[[ -f $dir/display ]] || { echo "wine-run: no display; run test-prefix.sh start $dir" >&2; exit 1; }
# Beside the template, so that its system files can be hard links.
prefix=$(mktemp -d "$dir/run-XXXXXX")
wine_env "$prefix"
DISPLAY=$(cat "$dir/display")
export DISPLAY
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
# The system files are shared read-only; everything a program may change is its own copy.
for entry in "$dir/template"/* "$dir/template"/.[!.]*; do
    [[ -e $entry ]] || continue
    [[ $(basename "$entry") == drive_c ]] && continue
    cp -a "$entry" "$prefix/"
done
mkdir -p "$prefix/drive_c"
for entry in "$dir/template/drive_c"/*; do
    if [[ $(basename "$entry") == windows ]]; then
        cp -al "$entry" "$prefix/drive_c/"
    else
        cp -a "$entry" "$prefix/drive_c/"
    fi
done
# One wineserver for the whole run: starting one per program start costs seconds.
wineserver -p
if [[ ${SMK_WINE_TRUST_TEST_CA:-} == 1 ]]; then
    bash "$here/trust-ca.sh" "$prefix" "${SMK_TEST_CA_FILE:?}"
fi
if [[ $1 == *.sh ]]; then
    bash "$@"
else
    wine "$@"
fi
