#!/bin/sh
# Stand-in for the claims systems' updater "JHUPD.exe": installs the claims programs delivered
# beside it over the installed ones, as the real one would, and exits 0 (success).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
drive_c=${SMK_DRIVE_ROOT:-}/C
for folder in "$drive_c/カナリエ/カナリエ会員総合システム" "$drive_c/鍼マッサージ/鍼マッサージ"; do
    for program in SJMAIN.exe HRKMAIN.exe; do
        # Only programs that are installed get replaced.
        [ -f "$here/$program" ] && [ -f "$folder/$program" ] || continue
        cp "$here/$program" "$folder/$program.new"
        mv "$folder/$program.new" "$folder/$program"
        echo "JHUPD: $folder/$program updated"
    done
done
exit 0
