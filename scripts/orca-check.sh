#!/usr/bin/env bash
# Plays the screen-reader game of tests/e2e/ScreenReaderE2E.py with Orca
# itself listening, and checks the lines Orca speaks (from its debug file)
# after the same keys: cells, results, the refusal, the hint, the end box.
#   bash scripts/orca-check.sh [build folder]
# CTest runs the same as ScreenReaderE2E.OrcaSaysEveryKeysResult, and
# skips it while another Orca of this user runs: Orca starts once per user
# on the whole machine, not per session (its --replace would kill the
# others). Orca speaks through nothing here (no speech server); its debug
# output logs every line it would have said.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
exec /usr/bin/python3 "$here/tests/e2e/ScreenReaderE2E.py" "$build/ui/vorlen-tisk" --orca
