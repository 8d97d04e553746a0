#!/usr/bin/env bash
# The real program under an X server: it opens its window with OpenGL, shows
# its first logo, lets no second copy run beside it and ends cleanly when
# asked to close.
set -u
program="$1"
shots="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# a data folder and a lock of this run alone
export XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# the game finds its assets relative to the working folder: the build folder's
cd "$(dirname "$program")"

# waits, with a generous deadline, until the command succeeds: a loaded machine
# stretches every step of the program far beyond its usual time
within() {
  local seconds="$1"; shift
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}
logged() { grep -q "$1" "$work/log" 2>/dev/null; }

"$program" 2>"$work/log" &
pid=$!
fail() { echo "FAIL: $*"; cat "$work/log"; kill -9 "$pid" 2>/dev/null; exit 1; }
within 60 logged "Application activated." || fail "the window was not activated"
within 60 logged "Loaded atlas texture (logos/Brenmoor.png)" || fail "the first logo was not loaded"
grep -q "Using renderer: OpenGL" "$work/log" || fail "no OpenGL renderer"
grep -q "Loaded scene node (scenes/LogosScene.kscn)" "$work/log" || fail "first scene not loaded"

# the window shows the studio's logo as drawn once it has faded in: sea at the
# top, the sun on its disc of sand, the name on its band. The fade runs in game
# time, so the screen is looked at until it shows the picture.
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:; }
mismatch=""
logo_shown() {
  import -window root "$work/shot.png" || { mismatch="no screenshot"; return 1; }
  local width height left top
  read -r width height < <(identify -format '%w %h' "$work/shot.png")
  left=$(( (width - 1024) / 2 ))
  top=$(( (height - 768) / 2 ))
  convert "$work/shot.png" -crop "1024x768+$left+$top" +repage "$work/logo.png" || { mismatch="cannot cut the window"; return 1; }
  local point x y r g b er eg eb pair got want diff
  for point in "40 40" "512 307" "430 380" "300 560" "980 740"; do
    read -r x y <<<"$point"
    read -r r g b < <(pixel "$work/logo.png" "$x" "$y")
    read -r er eg eb < <(pixel assets/logos/Brenmoor.png "$x" "$y")
    for pair in "$r $er" "$g $eg" "$b $eb"; do
      read -r got want <<<"$pair"
      diff=$(( got - want ))
      [ "${diff#-}" -le 16 ] || { mismatch="the logo at $x,$y is $r,$g,$b, the picture $er,$eg,$eb"; return 1; }
    done
  done
}
within 60 logo_shown || fail "$mismatch"
if [ -n "$shots" ]; then mkdir -p "$shots" && cp "$work/logo.png" "$shots/program_first_logo.png"; fi

# a second copy raises the first and ends at once with 0
"$program" 2>"$work/second.log"
second=$?
[ "$second" -eq 0 ] || fail "the second copy ended with $second"
kill -0 "$pid" 2>/dev/null || fail "the first copy went with the second"

# a close request from the desktop (SIGTERM reaches SDL as a quit)
kill -TERM "$pid"
gone() { ! kill -0 "$1" 2>/dev/null; }
within 60 gone "$pid" || fail "still running after the close request"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "SC_CLOSE command received" "$work/log" || fail "no close request"
grep -q "CEventSystemFlowCloseRequest event received" "$work/log" || fail "the game did not hear the close request"
grep -q "WM_DESTROY command received" "$work/log" || fail "window not destroyed"

# started from a folder without assets: the folder it tried is named whole,
# and without its first scene the game ends with 1
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && exec "$program") 2>"$work/log2" &
pid=$!
within 60 gone "$pid" || { kill -TERM "$pid"; cp "$work/log2" "$work/log"; fail "still running without assets"; }
wait "$pid"
status=$?
grep -q "Could not mount the asset folder ($work/elsewhere/assets)" "$work/log2" ||
  { cp "$work/log2" "$work/log"; fail "the asset folder is not named as the absolute path tried"; }
[ "$status" -eq 1 ] || { cp "$work/log2" "$work/log"; fail "exit status $status without assets"; }
echo "program window: OK"
