#!/usr/bin/env bash
# Builds the game and starts it. hs.dat is kept in the folder this is run from.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" build
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build" -j"$(nproc)" --target vorlen-tisk
exec "$repo/build/ui/vorlen-tisk"
