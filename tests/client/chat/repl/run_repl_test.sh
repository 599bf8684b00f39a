#!/bin/sh
# Feeds the fixed script to chat_repl and compares its standard output with
# the expected lines; the exit code must be 0 too.
repl="$1"
expected="$2"
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
printf 'hello\n!help\n#help\n/ignore add bOB\n/ignore list\n/http\n/nosuch\n' | "$repl" > "$out"
status=$?
diff -u "$expected" "$out" || exit 1
exit "$status"
