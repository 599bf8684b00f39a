#!/bin/sh
# The world at rest beside a bare window with one text, on a virtual display
# of its own (Xvfb, Mesa's software OpenGL): the client enters the world of
# the fake game server (world_rest_run) with 0, 50 and 500 other ships
# standing around the own ship, with post-processing as a new player has it
# (the vignette on) and with the vignette off, and after SETTLE seconds
# samples, over SAMPLE seconds, its CPU time (every thread) per frame, its
# frames a second (its own count, sent with its keep-alive) and its share of
# one core. The bare window (60 frames a second at most) is sampled the same
# way. RUNS runs of each, then the medians and the ratios to the bare window.
#
#   sh tests/bench/startup/world_rest_bench.sh [build folder]
#   RUNS=3 SETTLE=10 SAMPLE=10 SHIPS="0 50 500" (defaults); CLIENT=<program>
#   measures another build of the client
#
# Needs the targets CVAClient, CVADemoData, startup_bare_window and
# world_rest_run built, and Xvfb.
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-3}
settle=${SETTLE:-10}
sample=${SAMPLE:-10}
shiplist=${SHIPS:-"0 50 500"}
client=${CLIENT:-"$build/client/CVAClient"}
demodata="$build/tools/demodata/CVADemoData"
bare="$build/tests/bench/startup/startup_bare_window"
run="$build/tests/bench/startup/world_rest_run"
name=world_rest_bench
first=161
last=230
programs="$client $demodata $bare $run"
targets="CVAClient CVADemoData startup_bare_window world_rest_run"
. "$(dirname "$0")/bench_display.sh"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
frames_of() { cat "$1" 2>/dev/null || echo 0; }

results="$work/results"
: >"$results"
i=1
while [ "$i" -le "$runs" ]; do
    # The bare window: CPU per frame and frames a second over the sample.
    "$bare" "$work/bare.$i" "" "$work/bare.$i.frames" >"$work/bare.$i.log" 2>&1 &
    running=$!
    sleep "$settle"
    f0=$(frames_of "$work/bare.$i.frames")
    t0=$(ticks "$running")
    sleep "$sample"
    t1=$(ticks "$running")
    f1=$(frames_of "$work/bare.$i.frames")
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
    running=""
    awk -v t=$((t1 - t0)) -v f=$((f1 - f0)) -v hz="$hz" -v s="$sample" -v i="$i" 'BEGIN {
        fps = f / s; cpu = 1000 * t / hz
        printf "bare - %d %.2f %.1f %.1f\n", i, (f > 0 ? cpu / f : 0), fps, 100 * t / (hz * s) }' | tee -a "$results"
    for ships in $shiplist; do
        for post in on off; do
            line=$("$run" "$client" "$demodata" "$ships" "$post" "$settle" "$sample") || {
                echo "world_rest_bench: the run with $ships ships, post-processing $post failed" >&2
                exit 1
            }
            echo "client-$ships $post $i $line" | tee -a "$results"
        done
    done
    i=$((i + 1))
done

median() { # name, post, column
    awk -v p="$1" -v q="$2" -v c="$3" '$1 == p && $2 == q { print $c }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo
echo "medians of $runs runs (settle ${settle}s, sample ${sample}s), load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-26s %14s %8s %12s %8s %14s\n' "program" "CPU ms/frame" "ratio" "frames/s" "ratio" "% of a core"
bcpu=$(median bare - 4)
bfps=$(median bare - 5)
printf '%-26s %14s %8s %12s %8s %14s\n' "bare window" "$bcpu" "1.00" "$bfps" "1.00" "$(median bare - 6)"
for ships in $shiplist; do
    for post in on off; do
        c=$(median "client-$ships" "$post" 4)
        f=$(median "client-$ships" "$post" 5)
        printf '%-26s %14s %8s %12s %8s %14s\n' "client $ships ships, pp $post" "$c" \
            "$(awk -v a="$c" -v b="$bcpu" 'BEGIN { if (b > 0) printf "%.1f", a / b; else print "-" }')" "$f" \
            "$(awk -v a="$f" -v b="$bfps" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')" \
            "$(median "client-$ships" "$post" 6)"
    done
done
