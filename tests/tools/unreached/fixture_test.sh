#!/usr/bin/env bash
# Links the fixture as the check builds the client (no optimisation, no inlining,
# one section per function, unused sections dropped and named) and runs the check
# on the linker's report: it fails on the function only a test calls while no row
# names it, passes once a row does, and fails on a row that explains nothing. It
# does so with the GNU linker and, where the compiler finds it, with lld, which
# the build uses when present and which words its report differently.
# Usage: fixture_test.sh COMPILER CHECK-SCRIPT FIXTURE-FOLDER WORK-FOLDER
set -euo pipefail
cxx=$1 check=$2 fixture=$3 work=$4
rm -rf "$work"
mkdir -p "$work/client"
"$cxx" -O0 -fno-inline -ffunction-sections -fdata-sections -c "$fixture/client/seam.cpp" -o "$work/client/seam.o"
"$cxx" -O0 -fno-inline -ffunction-sections -fdata-sections -c "$fixture/main.cpp" -o "$work/main.o"

fail() { echo "FAILED: $*"; exit 1; }
expect() { # expect STATUS TEXT-IN-OUTPUT TABLE-ROWS...
    local want=$1 text=$2 out status
    shift 2
    printf '%s\n' "# the fixture's table" "$@" >"$work/table.txt"
    set +e
    out=$("$check" --log "$work/link.log" --table "$work/table.txt" 2>&1)
    status=$?
    set -e
    echo "$out"
    [ "$status" -eq "$want" ] || fail "exit status $status, expected $want, with rows: $*"
    grep -qF -- "$text" <<<"$out" || fail "no \"$text\" in the output, with rows: $*"
}

seams='*ForTesting* | seams named for the tests'
linkers=(-fuse-ld=bfd)
"$cxx" "$work/main.o" "$work/client/seam.o" -o "$work/program" -fuse-ld=lld 2>/dev/null && linkers+=(-fuse-ld=lld)
for linker in "${linkers[@]}"; do
    echo "fixture: linked with $linker"
    "$cxx" "$work/main.o" "$work/client/seam.o" -o "$work/program" "$linker" \
        -Wl,--gc-sections -Wl,--print-gc-sections >"$work/link.log" 2>&1
    # The function only a test calls, with no row: the check fails and names it.
    expect 1 "  onlyATestCalls(int)" "$seams"
    expect 1 "  onlyATestNames(std::string const&)" "$seams"
    # A row that gives the reason: the check passes.
    expect 0 "3 functions of client/ that nothing reachable from main calls; 0 unexplained" \
        "$seams" "onlyATestCalls(int) | the fixture's own reason" "onlyATestNames(* | the same"
    # A row that explains nothing is stale: the check fails and names the row.
    expect 1 "A row explains no function the linker dropped; remove it: goneLongAgo(*" \
        "$seams" "onlyATestCalls(int) | the fixture's own reason" "onlyATestNames(* | the same" \
        "goneLongAgo(* | once a reason"
    # The names of one class or family in one row: each must explain a function.
    expect 0 "0 unexplained" "$seams" "onlyATest{Calls,Names}(* | the fixture's own reason"
    expect 1 "remove it: onlyATestGone(*" "$seams" "onlyATest{Calls,Names,Gone}(* | the fixture's own reason"
    # A function that main reaches never shows, however the table reads.
    expect 1 "  onlyATestCalls(int)" "$seams" "reachedFromMain(* | not dropped, so stale"
done
echo "fixture: the check fails and passes as it should"
