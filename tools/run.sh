#!/usr/bin/env bash
# Sets up a fresh machine with what the game needs, builds the game and starts it.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup.sh" --game
"$top/tools/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLBAY_TESTS=OFF
cd "$top"
exec "$top/build/quellbay"
