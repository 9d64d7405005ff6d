#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Runs the built NUTRIMAP on a copy of the bundled food database in a real terminal (a tmux
# pane of 80 x 25) and searches with F9 as a person would: 40 whole descriptions chosen at
# random (from a fixed seed, so every run picks the same) and the first word of each must
# put the bar on a food beginning with what was typed, for a first word the first such food;
# then the other ways a search ends: Enter on the untouched field, Ctrl+Y, a key beginning
# with a space, a key past every food.
#
#   bash search_e2e.sh <nutrimap binary> <bundled NUTRDB>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary> <bundled NUTRDB>" "$@"
e2e_work search-e2e
cp "$2" "$work/NUTRDB"

row() { pane find | sed -n "${1}p"; }
keys() { tm send-keys -t find "$@"; }
prompt=" SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"

# The descriptions of the food file, one a line, without their trailing spaces; the last
# record is the end-of-data marker.
mapfile -t descriptions < <(fold -b -w 80 "$work/NUTRDB" | cut -c1-56 | sed 's/ *$//' | sed '$d')
foods=${#descriptions[@]}

tm new-session -d -x 80 -y 25 -s find \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
check "the colour question" wait_for find "DO YOU HAVE A COLOUR DISPLAY (Y/N)" 15
keys Enter
check "the FOODFILE screen" wait_for find "$prompt" 10

# search <key>: F9, the key typed, Enter; waits for the prompt to come back.
search() {
  keys F9
  wait_for find "ENTER SEARCH KEY" 5 || return 1
  [ -n "$1" ] && tm send-keys -t find -l "$1"
  keys Enter
  wait_for find "$prompt" 5
}

# lands_on <key> [first]: the row under the bar begins with the key; with "first", the row
# above it does not (the bar is on the first food that begins with it), unless the bar is on
# record 1 (list row 1 with nothing above).
lands_on() {
  local key="$1" bar text above
  search "$key" || return 1
  bar="$(bar_row_of find)"
  text="$(row "${bar:-0}")"
  detail="key \"$key\": bar on row ${bar:-none}: $text"
  [ -n "$bar" ] && [[ "$text" == "$key"* ]] || return 1
  if [ "${2:-}" = first ] && [ "$bar" -gt 2 ]; then
    above="$(row $((bar - 1)))"
    detail+=$'\n'"above: $above"
    [[ "$above" != "$key"* ]] || return 1
  fi
  return 0
}

RANDOM=2512
for _ in $(seq 40); do
  description="${descriptions[$(((RANDOM * 32768 + RANDOM) % foods))]}"
  word="${description%%[ ,]*}"
  check "F9 \"$description\" lands on it" lands_on "$description"
  check "F9 \"$word\" lands on the first food beginning with it" lands_on "$word" first
done

# --- the other ways a search ends ---
keys Down Down
sleep 0.3
before="$(tm capture-pane -p -e -t find)"
search ""
check "Enter on the untouched field leaves the screen as it was" \
  test "$(tm capture-pane -p -e -t find)" = "$before"

# bar_on_food <row> <description>: the bar is on that list row, which shows that food.
bar_on_food() {
  detail="bar on row $(bar_row_of find): $(row "$1")"
  [ "$(bar_row_of find)" = "$1" ] && [[ "$(row "$1")" == "$2"* ]]
}
ctrl_y_first() {
  keys F9
  wait_for find "ENTER SEARCH KEY" 5 || return 1
  tm send-keys -t find -l "MILK"
  keys C-y Enter
  wait_for find "$prompt" 5 && bar_on_food 2 "${descriptions[0]}"
}
check "Ctrl+Y empties the key: record 1 under the bar on list row 1" ctrl_y_first

keys End
sleep 0.3
check "a key beginning with a space matches no food: the first food after it, record 1" \
  eval 'search " ${descriptions[100]}" && bar_on_food 2 "${descriptions[0]}"'

keys Home
sleep 0.3
check "a key past every food puts the last food under the bar on list row 20" \
  eval 'search ZZZZ && bar_on_food 21 "${descriptions[foods - 1]}"'
check_bottom_rows_back find "the search"

keys F10
check "F10 asks whether to leave" wait_for find "EXIT THIS PROGRAM TO DOS ? (Y/N)" 5
keys Enter
check "the program ends with status 0" wait_for find "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
