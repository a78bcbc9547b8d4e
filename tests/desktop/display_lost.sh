#!/usr/bin/env bash
# A running game is ended from outside: the display goes away under it (the X server dies, the
# connection breaks), or it is sent a hang-up or a termination. It cannot always close its window any
# more, but it must write its saves before the process ends.
#   display_lost.sh GAME WORK
set -euo pipefail
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work/data"

fail() {
  echo "display_lost: $*" >&2
  [ -f "$work/data/sneakout.log" ] && tail -n 20 "$work/data/sneakout.log" >&2
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill -9 $xvfb 2>/dev/null || true; [ -n "${pid:-}" ] && kill -9 $pid 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n 1 "$work/display")"

# Starts the game on the display and waits until Tom is in the house.
start_game() {
  rm -rf "$work/data"
  mkdir -p "$work/data"
  # Space at once: the opening story is skipped, as a player may.
  printf '%s\n' '{"format": "sneakout-input", "version": 1, "events": [' \
    '{"frame": 1, "type": "key", "key": "Space", "down": true},' \
    '{"frame": 2, "type": "key", "key": "Space", "down": false}]}' >"$work/skip_story.json"
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --data-dir "$work/data" --replay "$work/skip_story.json" \
    >"$work/game.out" 2>&1 &
  pid=$!
  for _ in $(seq 300); do
    grep -q "GameState InGame" "$work/data/sneakout.log" 2>/dev/null && break
    kill -0 $pid 2>/dev/null || fail "the game ended before it was in play"
    sleep 0.1
  done
  grep -q "GameState InGame" "$work/data/sneakout.log" || fail "the game never got into play"
}

# Waits for the game to end; its exit code in $code.
wait_game() {
  for _ in $(seq 200); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && fail "the game did not end within 20 s ($1)"
  code=0
  wait $pid 2>/dev/null || code=$?
  pid=
}

for signal in HUP TERM; do
  start_game
  kill -s $signal $pid
  wait_game "SIG$signal"
  [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code"
  grep -q "Save all data in game" "$work/data/sneakout.log" || fail "SIG$signal: nothing was saved"
done

start_game
kill -9 $xvfb
wait $xvfb 2>/dev/null || true
wait_game "the display went away"
grep -q "without the window closing" "$work/data/sneakout.log" || fail "no word of the lost display in the log"
grep -q "Save all data in game" "$work/data/sneakout.log" || fail "nothing was saved"
echo "display_lost: saved after a hang-up, a termination and the display going away"
