#!/usr/bin/env bash
# Plays the screen-reader game of tests/e2e/ScreenReaderE2E.py with Orca
# itself listening, and checks the lines Orca speaks (from its debug file)
# after the same keys: cells, results, the refusal, the hint, the end box.
#   bash scripts/orca-check.sh [build folder]
# Not part of CTest: Orca runs once per user on the whole machine, not per
# session (it looks for any process named orca of the same user and will
# not start beside one; --replace would kill them all), so it cannot run
# beside another Orca, a parallel CI job or the player's own screen reader.
# It speaks through nothing here (no speech server): its debug output logs
# every line it would have said.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
exec /usr/bin/python3 "$here/tests/e2e/ScreenReaderE2E.py" "$build/ui/vorlen-tisk" --orca
