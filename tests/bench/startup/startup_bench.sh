#!/bin/sh
# Start-up and rest of the client beside a bare window with one text, on a
# virtual display of its own (Xvfb, Mesa's software OpenGL):
#   - the time from the program's start to the launcher (the client's log line
#     "Found N server(s)!", written as the launcher window is about to show)
#     and to the bare window's first shown frame, and the CPU time (user and
#     system, every thread) each has used by then: on a busy machine the CPU
#     time swings less than the wall time;
#   - the share of one core each uses while it waits (after SETTLE seconds,
#     over SAMPLE seconds, every thread counted);
#   - the resident memory at the end of that wait.
# RUNS runs of each, alternating, then the medians and their ratios.
#
#   sh tests/bench/startup/startup_bench.sh [build folder]
#   RUNS=3 SETTLE=20 SAMPLE=10 (defaults); CLIENT=<program> measures another
#   build of the client (the demo data and the reference come from this one)
#
# Needs the targets CVAClient, CVADemoData and startup_bare_window built, and
# Xvfb. The client runs from a fresh demo folder each time, with file logging
# on and its web API pointed at a closed local port, so that the server check
# fails at once instead of waiting for a name lookup (the launcher then lists
# the fixed servers, as with the build's placeholder host), and with a runtime
# folder of its own, so that a client someone else runs on the machine does
# not hold the one-instance lock.
set -eu
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-3}
settle=${SETTLE:-20}
sample=${SAMPLE:-10}
client=${CLIENT:-"$build/client/CVAClient"}
demodata="$build/tools/demodata/CVADemoData"
bare="$build/tests/bench/startup/startup_bare_window"
name=startup_bench
first=90
last=160
programs="$client $demodata $bare"
targets="CVAClient CVADemoData startup_bare_window"
. "$(dirname "$0")/bench_display.sh"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
hz=$(getconf CLK_TCK)

now_ms() { date +%s%3N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cpu_ms() { awk -v hz="$hz" '{ printf "%d\n", ($14 + $15) * 1000 / hz }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Waits for the check (a shell command) to hold, at most 300 s; prints the
# milliseconds since $1.
wait_for() {
    start=$1
    shift
    limit=$(( $(now_ms) + 300000 ))
    until eval "$*"; do
        if [ "$(now_ms)" -gt "$limit" ] || ! kill -0 "$running" 2>/dev/null; then
            echo "startup_bench: the program ended or never got there" >&2
            exit 1
        fi
        sleep 0.01
    done
    echo $(( $(now_ms) - start ))
}

# After the settle time: CPU share (per cent of one core) over the sample,
# then resident memory (MB); prints "cpu rss".
rest_figures() {
    sleep "$settle"
    before=$(ticks "$running")
    sleep "$sample"
    after=$(ticks "$running")
    rss=$(rss_kb "$running")
    awk -v t=$((after - before)) -v hz="$hz" -v s="$sample" -v r="$rss" \
        'BEGIN { printf "%.1f %.1f\n", 100 * t / (hz * s), r / 1024 }'
}

stop() {
    kill "$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
    running=""
}

results="$work/results"
: >"$results"
i=1
while [ "$i" -le "$runs" ]; do
    marker="$work/bare.$i"
    start=$(now_ms)
    "$bare" "$marker" >"$work/bare.$i.log" 2>&1 &
    running=$!
    shown=$(wait_for "$start" "[ -e '$marker' ]")
    cpu=$(cpu_ms "$running")
    set -- $(rest_figures)
    stop
    echo "bare $i $shown $1 $2 $cpu" | tee -a "$results"

    folder="$work/client.$i"
    mkdir -p "$folder/Configuration"
    cp "$client" "$folder/CVAClient"
    "$demodata" "$folder" >/dev/null
    printf 'fileLogging=true\r\nlogLevel=Info\r\nlauncherLevel=Info\r\n' >"$folder/Configuration/logging.ini"
    printf '[api]\r\nurl=http://127.0.0.1:9/\r\n' >"$folder/Services.ini"
    start=$(now_ms)
    (cd "$folder" && exec ./CVAClient >"$work/client.$i.log" 2>&1) &
    running=$!
    shown=$(wait_for "$start" "grep -qs 'Found [0-9]* server(s)!' '$folder'/Log/*.log")
    cpu=$(cpu_ms "$running")
    set -- $(rest_figures)
    stop
    echo "client $i $shown $1 $2 $cpu" | tee -a "$results"
    i=$((i + 1))
done

median() { # program, column
    awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
echo
echo "medians of $runs runs (settle ${settle}s, sample ${sample}s), load: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %10s %10s %8s\n' "figure" "client" "bare" "ratio"
for row in "start-up to shown (ms):3" "CPU time to shown (ms):6" "CPU while waiting (% of a core):4" "resident memory (MB):5"; do
    name=${row%:*}
    column=${row##*:}
    c=$(median client "$column")
    b=$(median bare "$column")
    ratio=$(awk -v c="$c" -v b="$b" 'BEGIN { if (b > 0) printf "%.2f", c / b; else print "-" }')
    printf '%-34s %10s %10s %8s\n' "$name" "$c" "$b" "$ratio"
done
