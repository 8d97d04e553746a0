#!/usr/bin/env bash
# Sets up a fresh machine with what the game and its asset build need (FreeType,
# cairo and the DejaVu fonts among them), builds the game with its assets and
# starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup.sh" --game
"$top/tools/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLBAY_TESTS=OFF
# the game finds its asset folder and archive in the working folder: the build's
cd "$top/build"
exec "$top/build/quellbay"
