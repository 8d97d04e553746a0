#!/usr/bin/env bash
# The real program under an X server: it opens its window with OpenGL, shows
# frames of its first scene, and ends cleanly when asked to close.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# the game finds its assets relative to the working folder
cd "$(dirname "$0")/../.."

"$program" 2>"$work/log" &
pid=$!
for _ in $(seq 1 100); do
  grep -q "Application activated." "$work/log" 2>/dev/null && break
  sleep 0.1
done
sleep 1
fail() { echo "FAIL: $*"; cat "$work/log"; kill -9 "$pid" 2>/dev/null; exit 1; }

grep -q "Using renderer: OpenGL" "$work/log" || fail "no OpenGL renderer"
import -window root "$work/shot.png" || fail "no screenshot"
# the centre of the screen shows the program's clear colour
colour="$(convert "$work/shot.png" -format '%[pixel:p{640,512}]' info:)"
case "$colour" in
  "srgb(32,96,160)") ;;
  *) fail "centre pixel is $colour" ;;
esac

# a close request from the desktop (SIGTERM reaches SDL as a quit)
kill -TERM "$pid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "still running after the close request"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "Loaded scene node (scenes/Main.kscn)" "$work/log" || fail "first scene not loaded"
grep -q "SC_CLOSE command received" "$work/log" || fail "no close request"
grep -q "WM_DESTROY command received" "$work/log" || fail "window not destroyed"

# started from a folder without assets: the folder it tried is named whole,
# and the program still runs until it is asked to close
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec "$program") 2>"$work/log2" &
pid=$!
for _ in $(seq 1 100); do
  grep -q "Application activated." "$work/log2" 2>/dev/null && break
  sleep 0.1
done
grep -q "Could not mount the asset folder ($work/elsewhere/assets)" "$work/log2" ||
  { cp "$work/log2" "$work/log"; fail "the asset folder is not named as the absolute path tried"; }
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cp "$work/log2" "$work/log"; fail "exit status $status without assets"; }
echo "program window: OK"
