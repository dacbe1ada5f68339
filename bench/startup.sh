#!/usr/bin/env bash
# Start-up time (exec to the window being mapped) and resident memory after
# start, of the game against a minimal Qt Widgets window, measured
# interleaved under a private Xvfb. Usage: bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
game=$build/ui/vorlen-tisk
floor=$build/bench/minimal-window
[[ -x $game && -x $floor ]] || { echo "build $game and $floor first" >&2; exit 2; }

work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work

measure() { # prints "milliseconds kilobytes"
    local title=$1; shift
    local t0 t1 pid rss
    t0=$(date +%s%N)
    (cd "$work" && exec "$@") >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.002; done
    t1=$(date +%s%N)
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$(( (t1 - t0) / 1000000 )) $rss"
}

: >"$work/game"; : >"$work/floor"
for _ in $(seq "$runs"); do
    measure "Минимальное окно" "$PWD/$floor" >>"$work/floor"
    measure "Ворлен Тиск" "$PWD/$game" >>"$work/game"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
gt=$(cut -d' ' -f1 "$work/game" | median); ft=$(cut -d' ' -f1 "$work/floor" | median)
gm=$(cut -d' ' -f2 "$work/game" | median); fm=$(cut -d' ' -f2 "$work/floor" | median)
echo "start-up: game ${gt} ms, floor ${ft} ms, ratio $(awk "BEGIN {printf \"%.2f\", $gt / $ft}") (target <= 1.15)"
echo "memory:   game ${gm} kB, floor ${fm} kB, ratio $(awk "BEGIN {printf \"%.2f\", $gm / $fm}") (target <= 1.10)"
