#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh FOLDER [cmake options...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
shift
jobs="$(nproc 2>/dev/null || echo 8)"
cmake -S "$top" -B "$top/$folder" "$@" >/dev/null
cmake --build "$top/$folder" -j "$jobs"
