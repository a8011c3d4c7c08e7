#!/usr/bin/env bash
# Rejects an include that goes against the layer map. Every include of our own headers names its
# layer ("db/DBQuery.h"); a folder of src/ may include its own layer and those it builds on:
#   platform -> common -> {db, dates} -> practicedata, versionup -> launcher, updater
# with ui (the widgets behind the UI services) on common, for the two programs only. A library's
# TestHooks.h (its entry points for tests) is included by tests and by its own library only; the
# platform layer's internal headers (*_os.h) are its own.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
declare -A below=(
    [platform]=""
    [common]="platform"
    [ui]="platform common"
    [db]="platform common"
    [dates]="platform common"
    [practicedata]="platform common db dates"
    [versionup]="platform common db dates"
    [launcher]="platform common ui db dates practicedata versionup"
    [updater]="platform common ui db dates practicedata versionup"
)
status=0
for folder in "$root"/src/*/; do
    layer=$(basename "$folder")
    if [[ ! -v below[$layer] ]]; then
        echo "src/$layer: a folder that the layer map does not know"
        status=1
        continue
    fi
    allowed=" $layer ${below[$layer]} "
    while IFS= read -r hit; do
        place=${hit%%:#include*}
        header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
        if [[ $header != */* ]]; then
            echo "${place#"$root"/}: \"$header\" names no layer"
            status=1
        elif [[ $header == */TestHooks.h && ${header%%/*} != "$layer" ]]; then
            echo "${place#"$root"/}: \"$header\" is for tests only"
            status=1
        elif [[ $allowed != *" ${header%%/*} "* ]]; then
            echo "${place#"$root"/}: $layer may not include \"$header\""
            status=1
        elif [[ $layer != platform && $header == platform/*_os.h ]]; then
            echo "${place#"$root"/}: \"$header\" is the platform layer's own"
            status=1
        fi
    done < <(grep -rn --include='*.cpp' --include='*.h' '^#include "' "$folder")
done
((status == 0)) && echo "Every include follows the layer map."
exit $status
