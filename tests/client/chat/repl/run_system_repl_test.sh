#!/bin/sh
# Feeds the catalogue, link, renderer and disabled commands' script to
# chat_repl and compares its standard output with the expected lines; the
# exit code must be 0 too.
repl="$1"
expected="$2"
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
printf '/about\n/bug\n/reports\n/http\n/browser http:x\n/fxaa rmin 128\n/ppfx gamma\n/bsp info\n' \
    | "$repl" > "$out" 2>/dev/null
status=$?
diff -u "$expected" "$out" || exit 1
exit "$status"
