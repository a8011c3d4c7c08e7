#!/usr/bin/env bash
# Holds src/ to the layer map, the SMK_LAYER_<folder> table of src/CMakeLists.txt: a folder may
# include its own headers and those of the layers it builds on, directly or through others, and
# its libraries link the layers below them only through smk_link_layers, with layers the table
# gives it. Every include of our own headers names its layer ("db/DBQuery.h"). A library's
# TestHooks.h (its entry points for tests) is included by tests and by its own library only; the
# platform layer's internal headers (*_os.h) are its own.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../" && pwd)
status=0
fail() {
    echo "$1"
    status=1
}

declare -A direct=()
while read -r layer layers; do
    direct[$layer]=$layers
done < <(sed -nE 's/^set\(SMK_LAYER_([a-z]+)( (.*))?\)$/\1 \3/p' "$root/src/CMakeLists.txt")
if ((${#direct[@]} == 0)); then
    echo "src/CMakeLists.txt: no layer map"
    exit 1
fi

# Every layer that `layer` builds on, directly or not.
declare -A below=()
for layer in "${!direct[@]}"; do
    reached=" "
    todo=${direct[$layer]}
    while read -r next todo <<<"$todo" && [[ -n $next ]]; do
        if [[ ! -v direct[$next] ]]; then
            fail "src/CMakeLists.txt: $layer builds on $next, a layer the map does not have"
        elif [[ $next == "$layer" ]]; then
            fail "src/CMakeLists.txt: $layer builds on itself"
        elif [[ $reached != *" $next "* ]]; then
            reached+="$next "
            todo+=" ${direct[$next]}"
        fi
    done
    below[$layer]=$reached
done

for folder in "$root"/src/*/; do
    layer=$(basename "$folder")
    if [[ ! -v direct[$layer] ]]; then
        fail "src/$layer: a folder that the layer map does not know"
        continue
    fi
    allowed=" $layer${below[$layer]}"
    while IFS= read -r hit; do
        place=${hit%%:#include*}
        header=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$hit")
        if [[ $header != */* ]]; then
            fail "${place#"$root"/}: \"$header\" names no layer"
        elif [[ $header == */TestHooks.h && ${header%%/*} != "$layer" ]]; then
            fail "${place#"$root"/}: \"$header\" is for tests only"
        elif [[ $allowed != *" ${header%%/*} "* ]]; then
            fail "${place#"$root"/}: $layer may not include \"$header\""
        elif [[ $layer != platform && $header == platform/*_os.h ]]; then
            fail "${place#"$root"/}: \"$header\" is the platform layer's own"
        fi
    done < <(grep -rn --include='*.cpp' --include='*.h' '^#include "' "$folder")

    # The link commands of the folder's CMakeLists.txt, each on one line, comments left out.
    cmake=src/$layer/CMakeLists.txt
    while read -r command; do
        if [[ $command == smk_link_layers* ]]; then
            for named in $(sed -E 's/^smk_link_layers\( *[^ )]+ *([^)]*)\)$/\1/' <<<"$command"); do
                [[ " ${direct[$layer]} " == *" $named "* ]] ||
                    fail "$cmake: $layer may not link $named: $command"
            done
        else
            for library in $(grep -oE '\bsmk_[a-z_]+' <<<"$command"); do
                named=${library#smk_}
                [[ -v direct[$named] && $named != "$layer" ]] &&
                    fail "$cmake: $layer links $library outside smk_link_layers: $command"
            done
        fi
    done < <(sed 's/#.*//' "$root/$cmake" | tr '\n' ' ' | grep -oE '(target_link_libraries|smk_link_layers)\([^)]*\)' |
        tr -s ' ')
done
((status == 0)) && echo "Every include and link follows the layer map."
exit $status
