#!/usr/bin/env bash
# Fails when an include runs against the direction of the engine's layers.
# The layers are read from the korvix_module(...) lines of engine/CMakeLists.txt:
# a file in engine/<module> may include its own module and the modules that
# <module> links, directly or through others; nothing in the engine includes
# the game. Prints each offending include as "file:line: include".
set -euo pipefail
top="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

declare -A direct
while read -r name deps; do
  direct[$name]="$deps"
done < <(sed -n 's/^korvix_module(\([a-z]*\)\(.*\))$/\1 \2/p' "$top/engine/CMakeLists.txt" |
  sed 's/ PRIVATE .*//; s/ DEPENDS / /' |
  awk '{ printf "%s", $1; for (i = 2; i <= NF; i++) if ($i ~ /^korvix_/) printf " %s", substr($i, 8); print "" }')

if [ ${#direct[@]} -eq 0 ]; then
  echo "check_layers: no korvix_module lines in $top/engine/CMakeLists.txt" >&2
  exit 2
fi

# the modules a module may include: itself and everything below it
declare -A allowed
closure() {
  local module="$1" seen=" $1 " queue=("$1") current dep
  while [ ${#queue[@]} -gt 0 ]; do
    current="${queue[0]}"
    queue=("${queue[@]:1}")
    for dep in ${direct[$current]:-}; do
      if [[ "$seen" != *" $dep "* ]]; then
        seen+="$dep "
        queue+=("$dep")
      fi
    done
  done
  allowed[$module]="$seen"
}
for module in "${!direct[@]}"; do
  closure "$module"
done

failures=0
while IFS= read -r -d '' file; do
  relative="${file#"$top"/}"
  module="$(echo "$relative" | cut -d/ -f2)"
  if [ -z "${allowed[$module]:-}" ]; then
    echo "$relative: the folder engine/$module is no module of engine/CMakeLists.txt"
    failures=$((failures + 1))
    continue
  fi
  while IFS=: read -r line include; do
    target="$(echo "$include" | sed -n 's/.*#include "\([a-z]*\)\/\([a-z]*\)\/.*/\1 \2/p')"
    [ -z "$target" ] && continue
    root="${target% *}"
    folder="${target#* }"
    if [ "$root" = "game" ] || { [ "$root" = "engine" ] && [[ "${allowed[$module]}" != *" $folder "* ]]; }; then
      echo "$relative:$line: $include"
      failures=$((failures + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
done < <(find "$top/engine" -mindepth 2 -name '*.h' -print0 -o -mindepth 2 -name '*.cpp' -print0)

if [ "$failures" -ne 0 ]; then
  echo "check_layers: $failures include(s) against the direction of the layers" >&2
  exit 1
fi
echo "check_layers: the engine's includes run one way"
