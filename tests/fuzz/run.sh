#!/bin/sh
# Runs every fuzz target of a build folder configured with -DCORVESSA_FUZZ=ON
# for a while each: tests/fuzz/run.sh <build folder> [seconds, default 20].
# Each target starts from a copy of its checked-in seeds in a temporary
# folder, which is also its working folder, its TMPDIR and where a crash,
# leak or time-out leaves its input. A target with a dictionary
# (<name>.dict beside its seeds) runs with it. Any finding makes the script
# fail.
set -eu

build=$1
seconds=${2:-20}
list="$build/tests/fuzz/targets.txt"
[ -f "$list" ] || { echo "fuzz: no $list (configure with -DCORVESSA_FUZZ=ON)" >&2; exit 2; }

# A small quarantine and shorter allocation stacks keep freed memory warm and
# each allocation cheap: several times the inputs a second for the targets
# that read and write files, at the price of a shorter window for finding a
# use after free and shorter allocation traces in a report.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=16:malloc_context_size=8}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=""
while read -r program seeds; do
    name=$(basename "$program")
    work=$(mktemp -d "${TMPDIR:-/tmp}/corvessa-fuzz-$name.XXXXXX")
    mkdir "$work/corpus" "$work/tmp"
    cp "$seeds"/* "$work/corpus/"
    # A dictionary beside the seeds (<name>.dict) joins the run.
    dictionary=""
    [ -f "${seeds%.corpus}.dict" ] && dictionary="-dict=${seeds%.corpus}.dict"
    echo "fuzz: $name for ${seconds}s"
    if (cd "$work" && TMPDIR="$work/tmp" "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$work/" $dictionary "$work/corpus" >"$work/log" 2>&1); then
        tail -n 12 "$work/log" | grep -E '^stat::(number_of_executed_units|peak_rss_mb)' || true
        rm -rf "$work"
    else
        tail -n 60 "$work/log"
        echo "fuzz: $name FAILED; its input and log are in $work" >&2
        failed="$failed $name"
    fi
done <"$list"

if [ -n "$failed" ]; then
    echo "fuzz: failed:$failed" >&2
    exit 1
fi
echo "fuzz: every target ran clean"
