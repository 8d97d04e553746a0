#!/usr/bin/env bash
# Sets up a fresh machine, checks the direction of the engine's and the game's
# includes, builds and runs every test: headless, then the window tests under
# Xvfb (each test program also once as a whole process), the scripted
# play-through of the program under its own X server, then everything again
# with the sanitizers, with the fuzz targets run for a short time, and the
# audio thread's tests under ThreadSanitizer. Fails when the run leaves the
# checkout changed.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/tools/setup.sh"
# nothing the suite runs may write into the checkout: its state now (clean in
# CI) is compared with its state after the run; a copy that is no git checkout
# has nothing to compare
checkout_state() { git -C "$top" status --porcelain --untracked-files=all 2>/dev/null || true; }
checkout_before="$(checkout_state)"
"$top/tools/check_layers.sh"
jobs="$(nproc 2>/dev/null || echo 8)"
# the X server outlives its clients: one that resets when the last test program
# has gone drops the next one's connection if it comes in meanwhile
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

"$top/tools/build.sh" build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLBAY_BENCH=ON -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc
(cd "$top/build-test" && ctest --output-on-failure -j "$jobs" -LE 'window|e2e')
(cd "$top/build-test" && "${xvfb[@]}" ctest --output-on-failure -L window)
# ctest runs one process per test; each program also runs whole, once, so that
# no test leans on a process of its own
for program in "$top"/build-test/tests/*_tests; do
  (cd "$top/build-test" && ALSOFT_DRIVERS=null "${xvfb[@]}" "$program")
done
# the play-through starts an X server of its own, of the layout's size
(cd "$top/build-test" && ctest --output-on-failure -L e2e)

"$top/tools/build.sh" build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DQUELLBAY_SANITIZE=ON -DQUELLBAY_FUZZ=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tools/lsan.supp:print_suppressions=0"
(cd "$top/build-sanitize" && ctest --output-on-failure -j "$jobs" -LE 'window|e2e')
# the GL drivers are loaded and unloaded at run time: their leaks have no
# module to attribute them to, so leaks are checked in the headless run only
(cd "$top/build-sanitize" && ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" "${xvfb[@]}" ctest --output-on-failure -L window)
for program in "$top"/build-sanitize/tests/*_tests; do
  [ "$(basename "$program")" = window_tests ] && continue
  (cd "$top/build-sanitize" && ALSOFT_DRIVERS=null "$program")
done

"$top/tools/tsan.sh" build-tsan

checkout_after="$(checkout_state)"
if [ "$checkout_after" != "$checkout_before" ]; then
  echo "The run changed the checkout:" >&2
  diff <(printf '%s\n' "$checkout_before") <(printf '%s\n' "$checkout_after") | grep '^[<>]' >&2 || true
  exit 1
fi
