#!/usr/bin/env bash
# Builds the game and starts it. hs.dat is kept in the folder this is run from.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
"$repo/scripts/install-deps.sh" game
# Only the game: the tests and benchmarks need packages the game does not.
# scripts/test.sh turns them on again in the same folder.
cmake -S "$repo" -B "$repo/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVT_BUILD_TESTS=OFF -DVT_BUILD_BENCH=OFF >/dev/null
cmake --build "$repo/build" -j"$(nproc)" --target vorlen-tisk
exec "$repo/build/ui/vorlen-tisk"
