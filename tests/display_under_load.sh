#!/usr/bin/env bash
# Runs the window tests (CTest label "display") several times in a row while
# a CPU burner keeps every core busy, and counts the failures: the check that
# the display roads wait for what they read, not for a quiet machine.
#     tests/display_under_load.sh <build folder> [runs, default 5] [ctest arguments...]
# Further arguments go to each ctest run, e.g. -R 'ChatLineRoads|QuickMenuRoads'
# for a few suites. The burners (one busy shell loop per core, as many as
# nproc) end with the script. Each run's output stays in
# <build folder>/display-under-load/run-N.log. The last line reads
# "display under load: N passed, N failed" (runs); the script fails when any
# run failed.
set -u

build=${1:?usage: display_under_load.sh <build folder> [runs] [ctest arguments...]}
runs=${2:-5}
shift $(($# >= 2 ? 2 : 1))
logs="$build/display-under-load"
mkdir -p "$logs"

burners=()
stopBurners() {
    local pid
    for pid in "${burners[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${burners[@]}"; do
        wait "$pid" 2>/dev/null
    done
}
trap stopBurners EXIT
for _ in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    burners+=($!)
done
echo "display under load: ${#burners[@]} burners, $runs runs, $(date -u +%H:%M:%S) UTC"

passed=0
failed=0
for run in $(seq "$runs"); do
    log="$logs/run-$run.log"
    start=$SECONDS
    if ctest --test-dir "$build" -L display --output-on-failure -j"$(nproc)" "$@" >"$log" 2>&1; then
        passed=$((passed + 1))
        verdict=passed
    else
        failed=$((failed + 1))
        verdict="FAILED: $(grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$log" |
            sed -E 's/^\s*[0-9]+ - //' | tr '\n' ' ')"
        grep -E '^\S.*(Failure|gave up after)' "$log" | head -n 20
    fi
    echo "run $run: $((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg), $(grep -E 'tests passed' "$log" | tail -n 1); $verdict"
done
echo "display under load: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
