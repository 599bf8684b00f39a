#!/bin/sh
# Runs the built client from a demo program folder: copies the client of
# build/ into the folder (replacing an older copy; the client's program
# folder is the folder of its executable, so it is copied, never linked),
# fills in the missing demo data with CVADemoData (which never replaces a
# file), then runs the client there and exits with its exit code; a client
# that failed is named with its code.
#
#   sh scripts/run-client.sh [folder]        (default: build/demo)
#
# The folder is also the client's data folder: it makes its Configuration/
# and Log/ there itself.
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
client="$source_dir/build/client/CVAClient"
generator="$source_dir/build/tools/demodata/CVADemoData"
folder=${1:-"$source_dir/build/demo"}

for program in "$client" "$generator"; do
    if [ ! -x "$program" ]; then
        echo "run-client: '$program' is missing; build first: cmake -S . -B build -G Ninja && cmake --build build --target CVAClient CVADemoData" >&2
        exit 2
    fi
done

mkdir -p -- "$folder"
# A fresh name first, then a rename over the old copy, which may be running.
cp -- "$client" "$folder/.CVAClient.new.$$"
mv -f -- "$folder/.CVAClient.new.$$" "$folder/CVAClient"
"$generator" "$folder"

status=0
"$folder/CVAClient" || status=$?
if [ "$status" -ne 0 ]; then
    echo "run-client: the client ended with exit code $status." >&2
    if [ -z "${DISPLAY:-}" ]; then
        echo "run-client: the client needs a display: run it in a desktop session, or under xvfb-run for a look without one (xvfb-run -a -s -noreset sh scripts/run-client.sh)." >&2
    fi
fi
exit "$status"
