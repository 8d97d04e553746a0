#!/usr/bin/env bash
# The layer check on small trees of its own: a clean tree passes, and each
# include against the direction (or a folder that is no module) fails with
# the file and line named.
set -u
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# engine: core < io < app; game: level < app < field (no sources yet) < frontend < main
make_tree() {
  local top="$1"
  mkdir -p "$top/engine/core" "$top/engine/io" "$top/engine/app" \
    "$top/game/level" "$top/game/app" "$top/game/frontend" "$top/game/main"
  cat >"$top/engine/CMakeLists.txt" <<'CMAKE'
korvix_module(core DEPENDS Irrlicht::Irrlicht)
korvix_module(io DEPENDS korvix_core PRIVATE ZLIB::ZLIB)
korvix_module(app DEPENDS korvix_io)
CMAKE
  cat >"$top/game/CMakeLists.txt" <<'CMAKE'
quellbay_module(level DEPENDS korvix)
quellbay_module(app DEPENDS quellbay_level)
quellbay_module(field DEPENDS quellbay_app)
quellbay_module(frontend DEPENDS quellbay_field)
quellbay_module(main DEPENDS quellbay_frontend)
CMAKE
  printf '#pragma once\n#include <string>\n' >"$top/engine/core/Core.h"
  printf '#include "engine/core/Core.h"\n' >"$top/engine/io/Io.cpp"
  printf '#include "engine/io/Io.h"\n#include "engine/core/Core.h"\n' >"$top/engine/app/App.h"
  printf '#include "engine/app/App.h"\n#include "tests/support/Anything.h"\n' >"$top/game/level/Level.h"
  printf '#include "game/level/Level.h"\n#include "engine/core/Core.h"\n' >"$top/game/app/Game.cpp"
  printf '#pragma once\n#include "game/app/Game.h"\n#include "game/level/Level.h"\n' >"$top/game/frontend/Menu.h"
  printf '#include "game/frontend/Menu.h"\n#include "game/level/Level.h"\n' >"$top/game/main/main.cpp"
}

failures=0
n=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

make_tree "$work/clean"
"$check" "$work/clean" >"$work/clean.log" 2>&1 || { fail "the clean tree"; cat "$work/clean.log"; }

# file | line added | what the check must print ("" for a pass)
while IFS='|' read -r file added expected; do
  tree="$work/case$((++n))"
  make_tree "$tree"
  mkdir -p "$(dirname "$tree/$file")"
  echo "$added" >>"$tree/$file"
  "$check" "$tree" >"$tree.log" 2>&1
  status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || { fail "$file: $added refused"; cat "$tree.log"; }
  elif [ "$status" -ne 1 ] || ! grep -qF "$expected" "$tree.log"; then
    fail "$file: $added not refused as \"$expected\" (status $status)"
    cat "$tree.log"
  fi
done <<'CASES'
engine/core/Core.h|#include "engine/io/Io.h"|engine/core/Core.h:3: #include "engine/io/Io.h"
engine/io/Io.cpp|#include "game/level/Level.h"|engine/io/Io.cpp:2: #include "game/level/Level.h"
game/level/Level.h|#include "game/app/Game.h"|game/level/Level.h:3: #include "game/app/Game.h"
game/app/Game.cpp|#include "game/frontend/GameNodeClasses.h"|game/app/Game.cpp:3: #include "game/frontend/GameNodeClasses.h"
game/app/Game.cpp|  #  include "game/field/Place.h"|game/app/Game.cpp:3:   #  include "game/field/Place.h"
game/frontend/Menu.h|#include "game/main/GameStart.h"|game/frontend/Menu.h:4: #include "game/main/GameStart.h"
game/stray/Stray.h|#include "engine/core/Core.h"|the folder game/stray is no module of game/CMakeLists.txt
game/field/Place.h|#include "game/app/Game.h"|
game/frontend/Menu.h|#include "game/field/Place.h"|
game/level/Level.h|#include "engine/app/App.h"|
game/main/main.cpp|#include "game/app/Game.h"|
CASES

# without the module lines there is nothing to check against
mkdir -p "$work/bare/game"
make_tree "$work/bare"
: >"$work/bare/game/CMakeLists.txt"
"$check" "$work/bare" >"$work/bare.log" 2>&1
[ $? -eq 2 ] || fail "a game/CMakeLists.txt without module lines was not refused"

[ "$failures" -eq 0 ] || exit 1
echo "check_layers on its fixture trees: OK"
