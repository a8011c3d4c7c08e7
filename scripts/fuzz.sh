#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the parsers that read outside files (ini store, news CSV, PE
# version resources, the version-up's member lists and copy definitions) with clang, ASan and UBSan, and runs each for SECONDS (default 600), starting
# from the seeds and from the corpus that earlier runs grew. Stops at the first finding; the input
# that caused it is kept in <build>/findings/. Usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${SMK_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-600}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DSMK_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_IniFile fuzz_NewsCsv fuzz_PeVersion \
    fuzz_DeliveredLists

export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
declare -A seeds=(
    [IniFile]="$root/tests/fuzz/seeds/ini"
    [NewsCsv]="$root/tests/fuzz/seeds/news $root/scripts/demo"
    [PeVersion]="$root/tests/platform/fixtures/pe"
    [DeliveredLists]="$root/tests/fuzz/seeds/lists"
)
mkdir -p "$build/findings"
for target in IniFile NewsCsv PeVersion DeliveredLists; do
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds}s"
    # shellcheck disable=SC2086 # the seed folders are a list
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" ${seeds[$target]} 2>"$build/fuzz_$target.log" ||
        { tail -n 60 "$build/fuzz_$target.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz_$target.log" || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
done
