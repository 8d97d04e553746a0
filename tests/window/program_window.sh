#!/usr/bin/env bash
# The real program under an X server: it opens its window with OpenGL, shows
# its first scene (the engine demo) and ends cleanly when asked to close.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# the game finds its assets relative to the working folder: the build folder's
cd "$(dirname "$program")"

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
# the window (1024 x 768, centred on the screen) shows the engine demo: the sea
# panel behind the title and the sand panel behind the texts
read -r width height < <(identify -format '%w %h' "$work/shot.png")
left=$(( (width - 1024) / 2 ))
top=$(( (height - 768) / 2 ))
probe() {
  convert "$work/shot.png" -format "%[pixel:p{$((left + $1)),$((top + $2))}]" info:
}
near() {
  # near COLOUR R G B: each channel within 12
  local r g b
  IFS=',' read -r r g b < <(echo "$1" | sed 's/^srgba\?(//; s/)$//' | cut -d, -f1-3)
  [ $(( (r - $2) * (r - $2) < 145 && (g - $3) * (g - $3) < 145 && (b - $4) * (b - $4) < 145 )) -eq 1 ]
}
title="$(probe 60 40)"
near "$title" 30 136 200 || fail "the title panel at 60,40 is $title"
panel="$(probe 100 476)"
near "$panel" 244 227 181 || fail "the text panel at 100,476 is $panel"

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
