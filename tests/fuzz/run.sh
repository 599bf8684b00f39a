#!/bin/sh
# Runs every fuzz target of a build folder configured with -DCORVESSA_FUZZ=ON
# for a while each, several at once:
#     tests/fuzz/run.sh <build folder> [seconds per target, default 20] [jobs]
# Jobs default to the number of cores this process may use (nproc), one
# target per core. Each target starts from a copy of its checked-in seeds in
# a temporary folder, which is also its working folder, its TMPDIR and where
# a crash, leak or time-out leaves its input. A target with a dictionary
# (<name>.dict beside its seeds) runs with it. A target's report is printed
# when it ends, whole. Any finding makes the script fail.
set -eu

# One target: run.sh --one <program> <seed folder> <seconds> <failure folder>
if [ "${1:-}" = "--one" ]; then
    program=$2
    seeds=$3
    seconds=$4
    failures=$5
    name=$(basename "$program")
    work=$(mktemp -d "${TMPDIR:-/tmp}/corvessa-fuzz-$name.XXXXXX")
    mkdir "$work/corpus" "$work/tmp"
    cp "$seeds"/* "$work/corpus/"
    dictionary=""
    [ -f "${seeds%.corpus}.dict" ] && dictionary="-dict=${seeds%.corpus}.dict"
    if (cd "$work" && TMPDIR="$work/tmp" "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/" $dictionary "$work/corpus" >"$work/log" 2>&1); then
        stats=$(tail -n 12 "$work/log" | grep -E '^stat::(number_of_executed_units|peak_rss_mb)' | tr '\n' ' ' || true)
        echo "fuzz: $name ran ${seconds}s clean: $stats"
        rm -rf "$work"
    else
        report=$(tail -n 60 "$work/log")
        printf '%s\nfuzz: %s FAILED; its input and log are in %s\n' "$report" "$name" "$work" >&2
        : >"$failures/$name"
    fi
    exit 0
fi

build=$1
seconds=${2:-20}
jobs=${3:-$(nproc)}
list="$build/tests/fuzz/targets.txt"
[ -f "$list" ] || { echo "fuzz: no $list (configure with -DCORVESSA_FUZZ=ON)" >&2; exit 2; }

# A small quarantine and shorter allocation stacks keep freed memory warm and
# each allocation cheap: several times the inputs a second for the targets
# that read and write files, at the price of a shorter window for finding a
# use after free and shorter allocation traces in a report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=8}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failures=$(mktemp -d "${TMPDIR:-/tmp}/corvessa-fuzz-failures.XXXXXX")
count=$(wc -l <"$list")
echo "fuzz: $count targets for ${seconds}s each, $jobs at a time"
# Each line of the list is "<program> <seed folder>".
sed "s|\$| $seconds $failures|" "$list" | xargs -n 4 -P "$jobs" sh "$0" --one

failed=$(ls "$failures")
rm -rf "$failures"
if [ -n "$failed" ]; then
    echo "fuzz: failed:" $failed >&2
    exit 1
fi
echo "fuzz: every target ran clean"
