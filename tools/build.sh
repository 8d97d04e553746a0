#!/usr/bin/env bash
# Configures and builds one build folder: tools/build.sh FOLDER [cmake options...]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
folder="$1"
shift
jobs="$(nproc 2>/dev/null || echo 8)"
mkdir -p "$top/$folder"
# quiet when it works; the whole output when it does not
if ! cmake -S "$top" -B "$top/$folder" "$@" >"$top/$folder/configure.log" 2>&1; then
  cat "$top/$folder/configure.log" >&2
  echo "Configuring $folder failed; the output above is kept in $folder/configure.log" >&2
  exit 1
fi
cmake --build "$top/$folder" -j "$jobs"
