#!/bin/sh
# Feeds the client and developer commands' script to chat_repl and compares
# its standard output with the expected lines; the exit code must be 0 too.
repl="$1"
expected="$2"
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
printf '/gui\n/launcher\n/launcher skip\n/launcher selected\n/editor foo\n/editor item -1\n/editor item import combined\n/editor item import x\n$game tetris\n' \
    | "$repl" > "$out" 2>/dev/null
status=$?
diff -u "$expected" "$out" || exit 1
exit "$status"
