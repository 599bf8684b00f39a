# Sourced by the benchmark scripts of this folder, after they set `name` (for
# their messages), `first` and `last` (the display numbers they may take)
# and list their programs in `programs`: checks the programs and Xvfb, makes
# the scratch folder `work`, starts a private Xvfb and exports DISPLAY. The
# script keeps the process it measures in `running`; both it and the Xvfb are
# stopped, and the folder removed, when the script ends, is interrupted or
# stopped.
for program in $programs; do
    if [ ! -x "$program" ]; then
        echo "$name: '$program' is missing; build $targets" >&2
        exit 2
    fi
done
command -v Xvfb >/dev/null || { echo "$name: Xvfb is missing" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
running=""
cleanup() {
    [ -n "$running" ] && kill "$running" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

number=""
for n in $(seq "$first" "$last"); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        number=$n
        break
    fi
done
[ -n "$number" ] || { echo "$name: no free display number" >&2; exit 2; }
Xvfb ":$number" -noreset -nolisten tcp -screen 0 1280x1024x24 >"$work/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -e "/tmp/.X11-unix/X$number" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 1000 ] || { echo "$name: Xvfb did not start" >&2; exit 2; }
    sleep 0.01
done
export DISPLAY=":$number"
