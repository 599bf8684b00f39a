#!/usr/bin/env bash
# Keeps every function of client/ reached: builds CVAClient without optimisation
# or inlining, each function in a section of its own, and asks the linker which
# sections nothing reachable from main refers to. Each such function must be
# explained by a row of reasons.txt (a seam named for the tests, a member of a
# published interface whose callers lie outside this program, ...); a function no
# row explains fails the check, and so does a row that explains nothing.
#
#     tools/unreached/check.sh [build folder]      (default build-reach)
#     tools/unreached/check.sh --log LINK-LOG [--table TABLE]
#
# The first form configures the folder once (ccache shares its objects from run
# to run), relinks CVAClient so that the linker speaks again, and checks. The
# second checks the garbage-collection report of a link done elsewhere; the
# tests use it on a fixture. The table's rows are "pattern | reason": the pattern
# is a shell glob over the demangled name with its argument list ("*" matches
# anything; one "{a,b,c}" stands for a row per name, for the members of one class
# that share a reason), blank lines and lines starting with "#" are comments.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
table=$here/reasons.txt
log=""
dir=build-reach
while [ $# -gt 0 ]; do
    case $1 in
        --log) log=$2; shift 2 ;;
        --table) table=$2; shift 2 ;;
        -*) echo "check.sh: unknown option $1" >&2; exit 2 ;;
        *) dir=$1; shift ;;
    esac
done

if [ -z "$log" ]; then
    root=$(cd "$here/../.." && pwd)
    mkdir -p "$dir"
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
            -DCMAKE_CXX_FLAGS_DEBUG="-O0 -fno-inline" \
            -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" \
            -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections -Wl,--print-gc-sections" \
            -DCORVESSA_DEBUG_INFO=OFF -DCORVESSA_BUILD_BENCHMARKS=OFF >"$dir/configure.log" 2>&1 ||
            { tail -20 "$dir/configure.log" >&2; exit 1; }
    fi
    find "$dir" -name CVAClient -type f -delete 2>/dev/null || true
    cmake --build "$dir" --target CVAClient >"$dir/reach.log" 2>&1 ||
        { tail -40 "$dir/reach.log" >&2; exit 1; }
    log=$dir/reach.log
fi
[ -f "$table" ] || { echo "check.sh: no table $table" >&2; exit 2; }

# The functions of client/ the linker dropped, demangled, one a line, std::string
# written so. Left out: what the standard library, SFML, the foundation library
# and the test framework define (told by the function's own name, not by its
# arguments), and destructors, operators and lambdas, which the compiler emits
# wherever a class or closure is used.
# lld writes "FILE:(.text.NAME)", the GNU linker "'.text.NAME' in file 'FILE'".
names=$(sed -nE -e "s/.*removing unused section (.*):\(\.text\.([^)]+)\).*/\1 \2/p" \
        -e "s/.*removing unused section '\.text\.([^']+)' in file '([^']*)'.*/\2 \1/p" "$log" |
    grep -E "^[^ ]*(client/|libclient)" | sed -E "s/^[^ ]* //" | c++filt |
    sed -e 's/\[abi:cxx11\]//g' -e 's/std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >/std::string/g' |
    grep -vE "\{lambda|::~|operator|^decltype |std::construct_at|std::forward<|std::_Any_data|std::__addressof<" |
    awk '{ own = $0; sub(/\(.*/, "", own)
           if (own ~ /(^|[ :<])std::|__gnu_cxx|^__|(^| )sf::|Trellum::|testing::|::$/) next
           print }' | sort -u || true)

patterns=()
while IFS= read -r line || [ -n "$line" ]; do
    case $line in '' | '#'*) continue ;; esac
    case $line in
        *' | '*) ;;
        *) echo "check.sh: $table: a row without \" | reason\": $line" >&2; exit 2 ;;
    esac
    pattern=${line%% | *}
    # One "{a,b,c}" in a pattern stands for one pattern per name, each of which
    # must explain a function.
    if [[ $pattern =~ ^([^{]*)\{([^{}]*)\}(.*)$ ]]; then
        head=${BASH_REMATCH[1]} tail=${BASH_REMATCH[3]}
        IFS=, read -r -a alternatives <<<"${BASH_REMATCH[2]}"
        for alternative in "${alternatives[@]}"; do
            patterns+=("$head$alternative$tail")
        done
    else
        patterns+=("$pattern")
    fi
done <"$table"

declare -a used
for i in "${!patterns[@]}"; do used[$i]=0; done
unexplained=()
count=0
while IFS= read -r name; do
    [ -n "$name" ] || continue
    count=$((count + 1))
    found=""
    for i in "${!patterns[@]}"; do
        # shellcheck disable=SC2053
        if [[ $name == ${patterns[$i]} ]]; then
            used[$i]=1
            found=1
            break
        fi
    done
    [ -n "$found" ] || unexplained+=("$name")
done <<<"$names"

status=0
if [ ${#unexplained[@]} -gt 0 ]; then
    echo "The running client never calls these functions of client/, and no row of $table says why:"
    printf '  %s\n' "${unexplained[@]}"
    echo "Wire what the client should reach, delete what nothing needs, name a seam the tests need ...ForTesting,"
    echo "or add a row with its reason."
    status=1
fi
for i in "${!patterns[@]}"; do
    if [ "${used[$i]}" -eq 0 ]; then
        echo "A row explains no function the linker dropped; remove it: ${patterns[$i]}"
        status=1
    fi
done
echo "$count functions of client/ that nothing reachable from main calls; ${#unexplained[@]} unexplained"
exit $status
