#!/usr/bin/env bash
# Plays the screen-reader game of tests/e2e/ScreenReaderE2E.py with Orca
# itself listening, and checks the lines Orca speaks (from its debug file)
# after the same keys: cells, results, the refusal, the hint, the end box.
#   bash scripts/orca-check.sh [build folder]
# Not part of CTest: unattended, in the bare X server and D-Bus session the
# test makes (no window manager, no speech server; speech and braille off),
# Orca 43.1 logs "ORCA: Launching version 43.1" and then nothing more: it
# never registers for events nor says "Screen reader on". Run it where Orca
# runs, in a desktop session.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
exec /usr/bin/python3 "$here/tests/e2e/ScreenReaderE2E.py" "$build/ui/vorlen-tisk" --orca
