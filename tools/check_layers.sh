#!/usr/bin/env bash
# Fails when an include runs against the direction of the layers, the engine's
# and the game's. The layers are read from the korvix_module(...) lines of
# engine/CMakeLists.txt and the quellbay_module(...) lines of
# game/CMakeLists.txt: a file in engine/<module> may include its own module and
# the modules that <module> links, directly or through others, and nothing of
# the game; a file in game/<folder> likewise the game folders below it, and
# the whole engine. Prints each offending include as "file:line: include".
set -euo pipefail
top="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

# "name dep dep ..." for each <prefix>_module line of a CMakeLists.txt, the
# dependencies without their prefix and only those of the same tree
read_modules() {
  local prefix="$1" file="$2"
  [ -f "$file" ] || return 0
  sed -n "s/^${prefix}_module(\([a-z]*\)\(.*\))$/\1 \2/p" "$file" |
    sed 's/ PRIVATE .*//; s/ DEPENDS / /' |
    awk -v prefix="${prefix}_" '{
      printf "%s", $1
      for (i = 2; i <= NF; i++) if (index($i, prefix) == 1) printf " %s", substr($i, length(prefix) + 1)
      print ""
    }'
}

# allowed[<tree>/<module>]: " module dep ... " with everything below it
declare -A allowed
load_tree() {
  local tree="$1" prefix="$2" name deps
  declare -A direct=()
  while read -r name deps; do
    direct[$name]="$deps"
  done < <(read_modules "$prefix" "$top/$tree/CMakeLists.txt")
  if [ ${#direct[@]} -eq 0 ]; then
    echo "check_layers: no ${prefix}_module lines in $top/$tree/CMakeLists.txt" >&2
    exit 2
  fi
  local module seen queue current dep
  for module in "${!direct[@]}"; do
    seen=" $module "
    queue=("$module")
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
    allowed[$tree/$module]="$seen"
  done
}
load_tree engine korvix
load_tree game quellbay

failures=0
check_tree() {
  local tree="$1" file relative module line include root folder
  [ -d "$top/$tree" ] || return 0
  while IFS= read -r -d '' file; do
    relative="${file#"$top"/}"
    module="${relative#"$tree"/}"
    module="${module%%/*}"
    if [ -z "${allowed[$tree/$module]:-}" ]; then
      echo "$relative: the folder $tree/$module is no module of $tree/CMakeLists.txt"
      failures=$((failures + 1))
      continue
    fi
    while IFS=: read -r line include; do
      [[ "$include" =~ \#[[:space:]]*include[[:space:]]*\"([a-z]*)/([a-z]*)/ ]] || continue
      root="${BASH_REMATCH[1]}"
      folder="${BASH_REMATCH[2]}"
      # the whole engine is below the game, which it never includes
      if { [ "$tree" = engine ] && [ "$root" = game ]; } ||
        { [ "$root" = "$tree" ] && [[ "${allowed[$tree/$module]}" != *" $folder "* ]]; }; then
        echo "$relative:$line: $include"
        failures=$((failures + 1))
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  done < <(find "$top/$tree" -mindepth 2 \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0)
}
check_tree engine
check_tree game

if [ "$failures" -ne 0 ]; then
  echo "check_layers: $failures include(s) against the direction of the layers" >&2
  exit 1
fi
echo "check_layers: the engine's and the game's includes run one way"
