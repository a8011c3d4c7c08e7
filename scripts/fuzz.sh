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
cmake --build "$build" -j"$(nproc)" --target smk_fuzz

export ASAN_OPTIONS=abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
# The harnesses and their seed folders, as tests/fuzz/CMakeLists.txt lists them.
mapfile -t harnesses <"$build/fuzz-targets.txt"
for harness in "${harnesses[@]}"; do
    IFS=$'\t' read -r -a fields <<<"$harness"
    target=${fields[0]} program=${fields[1]}
    corpus=$build/corpus/$target
    mkdir -p "$corpus"
    echo "== fuzz_$target for ${seconds}s"
    "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$target-" \
        "$corpus" "${fields[@]:2}" 2>"$build/fuzz_$target.log" ||
        { tail -n 60 "$build/fuzz_$target.log"; exit 1; }
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz_$target.log" || true
    echo "corpus: $(find "$corpus" -type f | wc -l) inputs"
done
