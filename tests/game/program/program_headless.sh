#!/usr/bin/env bash
# The real program without a display: the null video driver through its
# switch, a working folder without assets. Without the logos scene it fails to
# start and ends with 1.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
env -u DISPLAY QUELLBAY_VIDEO_DRIVER=null QUELLBAY_RANDOM_SEED=1 XDG_DATA_HOME="$work/data" \
  XDG_RUNTIME_DIR="$work" ALSOFT_DRIVERS=null timeout 20 "$program" 2>"$work/log"
status=$?
fail() { echo "FAIL: $*"; cat "$work/log"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status"
grep -q "Could not load the first scene (scenes/LogosScene.kscn)" "$work/log" || fail "no word of the first scene"
grep -q "Failed to initialize game" "$work/log" || fail "no word of the failed start"
echo "program without its first scene: OK"
