#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Runs the built NUTRIMAP on a copy of the bundled food database in a real terminal (a tmux
# pane of 80 x 25) and maintains the food file as a person would: F9 finds a bundled food by
# its first word, F2 adds a food of one's own, F9 finds it, F3 deletes it again. Checks the
# screen, the highlight bar's colours and the food file's bytes after each step.
#
#   bash food_maintenance_e2e.sh <nutrimap binary> <bundled NUTRDB>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary> <bundled NUTRDB>" "$@"
e2e_work food-e2e
cp "$2" "$work/NUTRDB"
cp "$2" "$work/bundled"

row() { pane food | sed -n "${1}p"; }
keys() { tm send-keys -t food "$@"; }
type_text() { tm send-keys -t food -l "$1"; }

# The row carries the highlight bar: blue on grey from its first column.
bar_on() {
  tm capture-pane -p -e -t food | sed -n "${1}p" | grep -q $'^\e\\[34m\e\\[47m' && return 0
  detail="row $1: $(tm capture-pane -p -e -t food | sed -n "${1}p" | cat -v)"
  return 1
}
bar_row() { bar_row_of food; }
row_starts() {  # row_starts <row> <text>
  [[ "$(row "$1")" == "$2"* ]] && return 0
  detail="row $1: $(row "$1")"
  return 1
}

prompt=" SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"

tm new-session -d -x 80 -y 25 -s food \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
check "the colour question" wait_for food "DO YOU HAVE A COLOUR DISPLAY (Y/N)" 15
keys Enter
check "the FOODFILE screen" wait_for food "$prompt" 10

# --- F9: a bundled food by its first word ---
keys F9
check "F9 asks for the search key" wait_for food "ENTER SEARCH KEY" 5
detail="$(row 25)"
check "only the F9 cell stays on the key bar" test "$(row 25)" = "$(printf '%64s' '')9SEARCH"
type_text "ginger"
keys Enter
check "the search ends with the prompt back" wait_for food "$prompt" 5
check "a food beginning with GINGER is on row 11" row_starts 11 "GINGER"
check "the found food is under the bar" bar_on 11
check_bottom_rows_back food "the search"

# --- F2: a food of one's own ---
keys F2
check "F2 asks for the description" wait_for food "ENTER FOOD DESCRIPTION" 5
type_text "my own porridge"
keys Enter
for value in 123 1.50 20 .5 4.25; do
  sleep 0.2
  type_text "$value"
  keys Enter
done
check "the entry is shown as it will be stored, and confirmed" wait_for food "ENTRY OK? (Y/N)" 5
own="MY OWN PORRIDGE                                          123  1.5   20   .5 4.25"
detail="$(row 23)"
check "row 23 shows the new record in its columns" test "$(row 23)" = "$own"
keys Enter
check "after adding, the prompt is back" wait_for food "$prompt" 10
check "the new food is on row 11" row_starts 11 "$own"
check "the new food is under the bar" bar_on 11
size_bundled=$(stat -c %s "$work/bundled")
detail="$(stat -c %s "$work/NUTRDB") bytes, was $size_bundled"
check "the food file is one record longer" test "$(stat -c %s "$work/NUTRDB")" -eq $((size_bundled + 80))
check "the food file holds the new record" grep -qF "$own" "$work/NUTRDB"
check "no temporary file is left beside the food file" test ! -e "$work/.NUTRDB.new"

# --- find it again from the top ---
keys Home
sleep 0.3
keys F9
check "F9 again" wait_for food "ENTER SEARCH KEY" 5
type_text "MY OWN PORRIDGE"
keys Enter
check "the search ends" wait_for food "$prompt" 5
own_row="$(pane food | grep -nxF -- "$own" | cut -d: -f1)"
detail="$(pane food)"
check "the search shows the new food in the list" test -n "$own_row"
check "the bar is on the new food" bar_on "${own_row:-11}"

# --- F3: delete it again ---
keys F3
check "F3 asks whether to delete" wait_for food "IS THIS THIS FOOD YOU WISH TO DELETE ? (Y/N)" 5
detail="$(row 23)"
check "the food to delete stands alone on row 23" test "$(row 23)" = "$own"
keys Enter
check "after deleting, the prompt is back" wait_for food "$prompt" 10
detail="$(row "${own_row:-11}")"
check "the food after it moved onto its row" test "$(row "${own_row:-11}")" != "$own"
check "the row keeps the bar" bar_on "${own_row:-11}"
{ cat "$work/bundled"; tail -c 80 "$work/bundled"; } >"$work/expected"
check "the food file is the bundled one with one more marker copy" cmp -s "$work/NUTRDB" "$work/expected"

# --- a second program reaching the same food file through a link from another folder ---
mkdir "$work/other"
ln -s ../NUTRDB "$work/other/NUTRDB"
tm new-session -d -x 80 -y 25 -s other \
  "cd $(printf '%q' "$work/other") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
other_ended() {
  local deadline=$((SECONDS + 15))
  while [ "$SECONDS" -le "$deadline" ]; do
    tm capture-pane -p -t other | grep -q "^EXIT=" && break
    sleep 0.1
  done
  detail="$(tm capture-pane -p -J -t other)"
  grep -qx "EXIT=1" <<<"$detail" &&
    grep -qF "nutrimap: another NUTRIMAP is already using the food file $work/NUTRDB" <<<"$detail"
}
check "a second program on the same food file through a link is refused" other_ended
check "the link stays a link" test -L "$work/other/NUTRDB"

keys F10
check "F10 asks whether to leave" wait_for food "EXIT THIS PROGRAM TO DOS ? (Y/N)" 5
keys Enter
check "the program ends with status 0" wait_for food "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
