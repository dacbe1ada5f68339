#!/usr/bin/env bash
# Plays the screen-reader game of tests/e2e/ScreenReaderE2E.py with Orca
# itself listening, and checks the lines Orca speaks (from its debug file)
# after the same keys: cells, results, the refusal, the hint, the end box;
# then walks the statistics window's tables (StatisticsScreenReaderE2E.py).
#   bash scripts/orca-check.sh [build folder]
# CTest runs the same as ScreenReaderE2E.OrcaSaysEveryKeysResult and
# StatisticsScreenReaderE2E.OrcaSaysRowsAndColumns. Orca
# speaks to a speech-dispatcher of the check's own with a silent output
# module (the machine's sound and synthesizer never come into it), or to no
# speech server where speech-dispatcher is missing (VT_SPEECH_DISPATCHER=none
# forces that); it says which. Every process it started has ended when it
# exits. It is skipped, exit code 77 and a line "SKIPPED: ... why", while
# another Orca of this user runs: Orca starts once per user on the whole
# machine, not per session (its --replace would kill the others).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
/usr/bin/python3 "$here/tests/e2e/ScreenReaderE2E.py" "$build/ui/vorlen-tisk" --orca
exec /usr/bin/python3 "$here/tests/e2e/StatisticsScreenReaderE2E.py" "$build/ui/vorlen-tisk" --orca
