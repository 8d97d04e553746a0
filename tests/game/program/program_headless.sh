#!/usr/bin/env bash
# The real program without a display, through the null video driver's switch.
# On the built assets it runs on its own clock through the logos and the
# loading to the main menu and stays there until a signal asks it to close,
# then ends with 0. From a working folder without assets it fails to start
# and ends with 1.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/run" && chmod 700 "$work/run"
headless=(env -u DISPLAY QUELLBAY_VIDEO_DRIVER=null QUELLBAY_RANDOM_SEED=1 XDG_DATA_HOME="$work/data"
  XDG_RUNTIME_DIR="$work/run" ALSOFT_DRIVERS=null)
fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }

# waits, with a generous deadline, until the command succeeds: a loaded
# machine stretches every step of the program far beyond its usual time
within() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
logged() { grep -q "$1" "$work/log" 2>/dev/null; }
gone() { ! kill -0 "$1" 2>/dev/null; }

# the game finds its assets relative to the working folder: the build folder's
for signal in TERM INT; do
  (cd "$(dirname "$program")" && exec "${headless[@]}" "$program") 2>"$work/log" &
  pid=$!
  menu_or_end() { logged "Scene entered (GMainMenuScene)" || gone "$pid"; }
  within 60 menu_or_end
  logged "Scene entered (GMainMenuScene)" || { kill -9 "$pid" 2>/dev/null; fail "the main menu was not reached"; }
  # the menu rests: the program runs on until it is asked to close
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "the program ended at the main menu by itself"
  kill -"$signal" "$pid"
  within 60 gone "$pid" || { kill -9 "$pid"; fail "still running after SIG$signal"; }
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after SIG$signal"
  logged "Asked to close by a signal" || fail "no word of the signal"
  logged "CEventSystemFlowCloseRequest event received" || fail "the game did not hear the close request"
  logged "Application Close, scene cleanup (GMainMenuScene)" || fail "the main menu was not closed"
done
echo "program headless to its main menu: OK"

cd "$work"
"${headless[@]}" timeout 20 "$program" 2>"$work/log"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status"
grep -q "Could not load the first scene (scenes/LogosScene.kscn)" "$work/log" || fail "no word of the first scene"
grep -q "Failed to initialize game" "$work/log" || fail "no word of the failed start"
echo "program without its first scene: OK"
