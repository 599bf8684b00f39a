#!/bin/sh
# Feeds the gameplay commands' script to chat_repl and compares its standard
# output with the expected lines; the exit code must be 0 too.
repl="$1"
expected="$2"
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
printf '/add\n/pos\n/hs\n/pain\n/request help me\n/shout channel ON\n/group Bob\n/locker7\n/stars 65\n/calcweapon 100 20 3\n' \
    | "$repl" > "$out" 2>/dev/null
status=$?
diff -u "$expected" "$out" || exit 1
exit "$status"
