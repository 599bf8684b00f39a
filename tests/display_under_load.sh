#!/usr/bin/env bash
# Runs the window tests (CTest label "display") several times in a row while
# a CPU burner keeps every core busy, and counts the failures: the check that
# the display roads wait for what they read, not for a quiet machine.
#     tests/display_under_load.sh <build folder> [runs, default 5] [ctest arguments...]
# Further arguments go to each ctest run, e.g. -R 'ChatLineRoads|QuickMenuRoads'
# for a few suites. CTest runs a suite's tests one after another; to run the
# tests of one binary in parallel shards instead (each window test starts a
# display of its own), name it and a GoogleTest filter:
#     tests/display_under_load.sh --shards <shards> <test binary> <filter> [runs]
# The burners (one busy shell loop per core, as many as nproc) end with the
# script. Each run's output stays in display-under-load/run-N[-shard].log
# under the build folder (the current folder with --shards). The last line
# reads "display under load: N passed, N failed" (runs); the script fails
# when any run failed.
set -u

shards=0
if [ "${1:-}" = "--shards" ]; then
    shards=${2:?usage: display_under_load.sh --shards <shards> <test binary> <filter> [runs]}
    binary=$(realpath "${3:?test binary}")
    filter=${4:?GoogleTest filter}
    runs=${5:-5}
    logs="$PWD/display-under-load"
else
    build=${1:?usage: display_under_load.sh <build folder> [runs] [ctest arguments...]}
    runs=${2:-5}
    shift $(($# >= 2 ? 2 : 1))
    logs="$build/display-under-load"
fi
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

# One run; its failures on standard output. False when any test failed.
runOnce() {
    local run=$1 log="$logs/run-$1.log" shard pids=() ok=0
    if [ "$shards" -eq 0 ]; then
        ctest --test-dir "$build" -L display --output-on-failure -j"$(nproc)" "$@" >"$log" 2>&1 || ok=1
        grep -E '^\s*[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception)' "$log" |
            sed -E 's/^\s*[0-9]+ - /  failed: /'
    else
        for shard in $(seq 0 $((shards - 1))); do
            mkdir -p "$logs/run-$run-$shard"
            (cd "$logs/run-$run-$shard" && env -u DISPLAY GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
                "$binary" --gtest_filter="$filter" >"$logs/run-$run-$shard.log" 2>&1) &
            pids+=($!)
        done
        for shard in "${pids[@]}"; do
            wait "$shard" || ok=1
        done
        cat "$logs/run-$run"-*.log >"$log"
        grep -E '^\[  FAILED  \] [A-Za-z].*\(' "$log" | sed -E 's/^\[  FAILED  \] /  failed: /'
    fi
    grep -E '(: Failure$|gave up after)' -A2 "$log" | head -n 30 | sed 's/^/    /'
    return "$ok"
}

passed=0
failed=0
for run in $(seq "$runs"); do
    start=$SECONDS
    if runOnce "$run" "$@" >"$logs/run-$run.failures"; then
        passed=$((passed + 1))
        verdict=passed
    else
        failed=$((failed + 1))
        verdict=FAILED
    fi
    echo "run $run: $verdict in $((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
    cat "$logs/run-$run.failures"
done
echo "display under load: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
