#!/usr/bin/env bash
# Start-up time (exec to the window being mapped) and resident memory after
# start, of the game against a minimal Qt Widgets window, and of the game
# bringing back a kept 8 x 8 game of 40 placements (the window keeps the
# size it starts with) against the game
# with none, measured interleaved under a private Xvfb.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]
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
export XDG_DATA_HOME=$work/data

# A kept game in a data folder of its own, written afresh before each run
# (the game keeps it and would add to it).
kept_game() {
    python3 - "$work/kept/vorlen-tisk" <<'PY'
import os, sys, zlib
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
# An 8 x 8 game by Warnsdorff's rule, cut at 40 placements.
w = h = 8
seen = {(0, 0)}
path = [(0, 0)]
jumps = [(1, 2), (2, 1), (2, -1), (1, -2), (-1, -2), (-2, -1), (-2, 1), (-1, 2)]
def free(c):
    return [(c[0] + a, c[1] + b) for a, b in jumps
            if 0 <= c[0] + a < w and 0 <= c[1] + b < h and (c[0] + a, c[1] + b) not in seen]
while len(path) < 40:
    nxt = min(free(path[-1]), key=lambda c: len(free(c)))
    seen.add(nxt)
    path.append(nxt)
body = "vorlen-tisk game 1\nseconds 321 456\nboard 8x8 40 -- %s\n" % " ".join(
    "%d,%d" % c for c in path)
with open(os.path.join(folder, "game-1.vtg"), "w") as f:
    f.write(body + "crc32 %08x\n" % (zlib.crc32(body.encode()) & 0xffffffff))
PY
}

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

: >"$work/game"; : >"$work/floor"; : >"$work/kept-game"
for _ in $(seq "$runs"); do
    measure "Минимальное окно" "$PWD/$floor" >>"$work/floor"
    rm -rf "$work/data"
    measure "Ворлен Тиск" "$PWD/$game" >>"$work/game"
    kept_game
    XDG_DATA_HOME=$work/kept measure "Ворлен Тиск" "$PWD/$game" >>"$work/kept-game"
done

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
gt=$(cut -d' ' -f1 "$work/game" | median); ft=$(cut -d' ' -f1 "$work/floor" | median)
gm=$(cut -d' ' -f2 "$work/game" | median); fm=$(cut -d' ' -f2 "$work/floor" | median)
echo "start-up: game ${gt} ms, floor ${ft} ms, ratio $(awk "BEGIN {printf \"%.2f\", $gt / $ft}") (target <= 1.15)"
kt=$(cut -d' ' -f1 "$work/kept-game" | median)
echo "start-up with a kept game: ${kt} ms, without ${gt} ms, ratio $(awk "BEGIN {printf \"%.2f\", $kt / $gt}") (target <= 1.05)"
echo "memory:   game ${gm} kB, floor ${fm} kB, ratio $(awk "BEGIN {printf \"%.2f\", $gm / $fm}") (target <= 1.10)"
