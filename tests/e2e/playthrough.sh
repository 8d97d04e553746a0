#!/usr/bin/env bash
# The game played through by its input script under an X server of its own,
# twice: started in the build folder as tools/run.sh starts it, then from a
# folder that holds nothing but the build's "assets.kca". Each run must end by
# itself with 0 after the whole script, log no error, and leave shots that look
# like a game and the profile the script played; both runs must show the same.
#   playthrough.sh PROGRAM PROFILE_DUMP SCRIPT SHOT_FOLDER CMAKE_CACHE
set -u
program="$1"
dump="$2"
script="$3"
shots="$4"
cache="$5"
build="$(cd "$(dirname "$program")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# the developer word of this build, typed where the script names it
word="$(sed -n 's/^QUELLBAY_DEVELOPER_WORD:[A-Z]*=//p' "$cache")"
[[ "$word" =~ ^[a-z]{8}$ ]] || { echo "FAIL: no developer word of eight letters in $cache"; exit 1; }
sed "s/@DEVELOPER_WORD@/$word/g" "$script" >"$work/playthrough.script"
# the shot files the script names, in order
mapfile -t names < <(awk '$1 == "shot" { name = $2; sub(/\.png$/, "", name); printf "%02d-%s.png\n", ++n, name }' "$script")

# One run: NAME FOLDER. The screen is the layout's size: a new profile plays
# full screen, so layout and screen match. The data folder and the instance
# lock are the run's own: an instance found elsewhere would end this one at once.
play() {
  local name="$1" folder="$2" out="$shots/$1"
  rm -rf "$out" && mkdir -p "$out" "$work/$name/run" && chmod 700 "$work/$name/run"
  (cd "$folder" && exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" env ALSOFT_DRIVERS=null \
    QUELLBAY_RANDOM_SEED=1227 XDG_DATA_HOME="$work/$name/data" XDG_RUNTIME_DIR="$work/$name/run" \
    QUELLBAY_INPUT_SCRIPT="$work/playthrough.script" QUELLBAY_SHOT_FOLDER="$out" \
    timeout -k 10 900 "$program") 2>"$out/program.log"
  local status=$?
  XDG_DATA_HOME="$work/$name/data" "$dump" >"$out/profile.txt" 2>&1 || fail "$name: no profile saved"
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  grep -q "Input script done" "$out/program.log" || fail "$name: the script did not end"
  if grep -n "^\[error\]" "$out/program.log"; then fail "$name: error lines in the log"; fi
  if grep -n "Start-up file not loaded" "$out/program.log"; then fail "$name: start-up files missing"; fi
  local shot previous="" pixels colours top
  for shot in "${names[@]}"; do
    [ -f "$out/$shot" ] || { fail "$name: no shot $shot"; continue; }
    # a picture of a game: many colours, none covering nearly all of it
    read -r pixels colours < <(identify -format '%[fx:w*h] %k\n' "$out/$shot")
    top="$(convert "$out/$shot" -format %c histogram:info:- | sort -rn | head -n 1 | awk '{ print $1 + 0 }')"
    [ "$colours" -ge 64 ] || fail "$name: $shot has only $colours colours"
    [ $((top * 10)) -lt $((pixels * 9)) ] || fail "$name: one colour covers most of $shot"
    if [ -n "$previous" ] && [ "$(compare -metric AE "$out/$previous" "$out/$shot" null: 2>&1)" = "0" ]; then
      fail "$name: $shot shows the same as $previous"
    fi
    previous="$shot"
  done
  # what the player did, as saved: the first level won at least at its score
  # (1000) in a time, the first hidden-object game (location 7) at its
  # score (300), and the map open up to that game
  grep -q '^Player "Ann" (active)$' "$out/profile.txt" || fail "$name: the typed player is not the active one"
  local scores times unlocked
  scores="$(sed -n 's/^  Scores = //p' "$out/profile.txt")"
  times="$(sed -n 's/^  Times = //p' "$out/profile.txt")"
  unlocked="$(sed -n 's/^  MaxUnlockedLevelIndex = //p' "$out/profile.txt")"
  awk -F';' -v s="$scores" -v t="$times" 'BEGIN { split(s, score, ";"); split(t, time, ";");
      exit !(score[1] >= 1000 && time[1] > 0 && score[8] >= 300 && time[8] > 0) }' ||
    fail "$name: the scores ($scores) and times ($times) saved are not those played"
  [ "${unlocked:--1}" -ge 7 ] || fail "$name: the map is open up to $unlocked only"
}

play folder "$build"
mkdir -p "$work/archive-only"
ln -s "$build/assets.kca" "$work/archive-only/assets.kca"
play archive "$work/archive-only"
grep -q "No asset folder to mount" "$shots/archive/program.log" || fail "archive: an asset folder was mounted"

# the same frames in both runs, whatever the asset source
for shot in "${names[@]}"; do
  [ -f "$shots/folder/$shot" ] && [ -f "$shots/archive/$shot" ] || continue
  difference="$(compare -metric RMSE "$shots/folder/$shot" "$shots/archive/$shot" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p')"
  awk -v d="$difference" 'BEGIN { exit !(d != "" && d < 0.01) }' || fail "$shot differs between the runs ($difference)"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failures; logs, profiles and shots in $shots"
  exit 1
fi
echo "play-through: OK (${#names[@]} shots in $shots/folder and $shots/archive)"
