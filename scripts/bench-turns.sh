# shellcheck shell=bash
# Sourced by the start benchmarks (scripts/bench-launcher.sh, scripts/windows/bench-launcher.sh).
#
# compare_starts RUNS REFERENCE MEMORY_GOAL CONDITIONS
# Runs RUNS turns of the reference program and the launcher, measured by the caller's functions
# measure_reference and measure_launcher (each prints "<ms> <KiB>": the time until the window was
# shown and the resident memory later), then prints the medians and the ratios with their goals:
# start within 1.3 times the reference, memory within MEMORY_GOAL times. REFERENCE names the
# reference program ("minimal Qt program"); CONDITIONS says what the figures were taken under.
compare_starts() {
    local runs=$1 reference=$2 memory_goal=$3 conditions=$4 i ref_run run r_ms r_kib l_ms l_kib
    local -a launcher_ms launcher_kib reference_ms reference_kib
    for ((i = 1; i <= runs; i++)); do
        ref_run=$(measure_reference)
        run=$(measure_launcher)
        read -r r_ms r_kib <<<"$ref_run"
        read -r l_ms l_kib <<<"$run"
        printf 'run %d: launcher %7.1f ms %7d KiB   %s %7.1f ms %7d KiB\n' \
            "$i" "$l_ms" "$l_kib" "$reference" "$r_ms" "$r_kib"
        launcher_ms+=("$l_ms") launcher_kib+=("$l_kib")
        reference_ms+=("$r_ms") reference_kib+=("$r_kib")
    done
    local lm refm lk refk
    lm=$(median "${launcher_ms[@]}") refm=$(median "${reference_ms[@]}")
    lk=$(median "${launcher_kib[@]}") refk=$(median "${reference_kib[@]}")
    echo
    echo "Medians of $runs runs ($conditions):"
    awk -v lm="$lm" -v rm="$refm" -v lk="$lk" -v rk="$refk" -v name="$reference" \
        -v goal="$memory_goal" 'BEGIN {
        printf "  start until the window is shown: launcher %.1f ms, %s %.1f ms, ratio %.2f (goal <= 1.3)\n", lm, name, rm, lm / rm
        printf "  resident memory 3 s after:       launcher %d KiB, %s %d KiB, ratio %.2f (goal <= %s)\n", lk, name, rk, lk / rk, goal
    }'
}

median() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
