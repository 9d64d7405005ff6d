#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Builds a diet in the real binary in a real terminal (a tmux pane of 80 x 25) and keeps it
# across two runs: two foods added with Enter and their quantities, the DIETFILE screen and
# its totals, the diet named and saved, the program left; then a second run names the same
# diet, loads it and must show the same rows and totals, and leaves with Ctrl+C.
#
#   bash diet_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary>" "$@"
e2e_fixture
e2e_work diet-e2e
cp "$fixture" "$work/NUTRDB"

row() { pane "$1" | sed -n "${2}p"; }

# Keys one at a time, with a pause: the program empties the keyboard after each move, as a
# person's keys come one by one. Esc needs the longer pause of a terminal's escape timeout.
keys() {
  local session="$1"
  shift
  for key in "$@"; do
    tm send-keys -t "$session" "$key"
    sleep 0.3
  done
}

# The screen row (2-21) of the FOODFILE list in reverse colours: the highlight bar.
bar_row() {
  tm capture-pane -p -e -t "$1" | awk -v rev="$(printf '\033[34m\033[47m')" \
    'NR >= 2 && NR <= 21 && index($0, rev) == 1 { print NR; exit }'
}

# Moves the bar with Up or Down until it stands on the row showing the food.
bar_to() {
  local session="$1" food="$2" target now tries=0
  target="$(pane "$session" | grep -nF -- "$food" | head -1 | cut -d: -f1)"
  [ -n "$target" ] || { detail="no $food on the screen"$'\n'"$(pane "$session")"; return 1; }
  while now="$(bar_row "$session")"; [ "$now" != "$target" ] && [ "$tries" -lt 25 ]; do
    if [ -z "$now" ] || [ "$now" -gt "$target" ]; then keys "$session" Up; else keys "$session" Down; fi
    tries=$((tries + 1))
  done
  [ "$now" = "$target" ] || { detail="bar on row $now, $food on row $target"; return 1; }
}

start() {  # start <session>: the program in the work folder, the pane kept after it ends
  tm new-session -d -x 80 -y 25 -s "$1" \
    "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
}

question="DO YOU HAVE A COLOUR DISPLAY (Y/N)"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
totals="  TOTALS   KCAL=   893  FIBRE=  12.6  CARB=   201  FAT=  1.54  PROTEIN=  21.5"

# --- first run: build, name and save the diet ---
start first
check "the first run asks the colour question" wait_for first "$question" 20
keys first Enter
check "the FOODFILE screen comes up" wait_for first "$prompt" 10

check "the bar goes to the rice" bar_to first "RICE, WHITE, COOKED"
keys first Enter
check "Enter asks the quantity on the DIETFILE view" wait_for first "ENTER QUANTITY IN PORTIONS" 5
detail="$(row first 2)"
check "the food stands on the first diet row" grep -qF "RICE, WHITE, COOKED" <<<"$(row first 2)"
keys first 2 Enter
check "after the quantity the FOODFILE screen is back with the totals" \
  wait_for first "KCAL=   410" 5
detail="$(pane first)"
check "the FOODFILE prompt is back" grep -qF "$prompt" <<<"$(pane first)"

check "the bar goes to the potatoes" bar_to first "POTATOES, BAKED"
keys first Enter
check "the second food is asked for" wait_for first "ENTER QUANTITY IN PORTIONS" 5
keys first 3 Enter
check "both foods are in the totals" wait_for first "$totals" 5

keys first F4
check "F4 shows the DIETFILE screen" wait_for first "DIETFILE NAME:" 5
detail="$(pane first)"
check "row 2 shows the rice and its quantity" \
  test "$(row first 2)" = "      2          RICE, WHITE, COOKED (1 CUP, 158G)"
detail="$(pane first)"
check "row 3 shows the potatoes and theirs" \
  test "$(row first 3)" = "      3          POTATOES, BAKED (1 POTATO, 173G)"
detail="$(row first 22)"
check "row 22 holds the totals" test "$(row first 22)" = "$totals"
detail="$(tm capture-pane -p -e -t first | sed -n 22p | cat -v)"
check "the totals line is in reverse colours, blue on grey" \
  grep -qF "$(printf '\033[34m\033[47m') TOTALS" <<<"$(tm capture-pane -p -e -t first | sed -n 22p)"

keys first F8 L U N C H Enter
check "F8 names the diet" wait_for first "DIETFILE NAME: LUNCH" 5
keys first F6
check "F6 asks before saving" wait_for first "SAVE DIETFILE NAMED LUNCH (Y/N) ?" 5
keys first Enter
sleep 0.5
detail="$(ls -l "$work")"
check "the diet is saved as LUNCH.DIE of 1848 bytes" \
  test "$(wc -c <"$work/LUNCH.DIE" 2>/dev/null)" = 1848
saved_rows="$(pane first | sed -n '1,22p')"

keys first F10
check "F10 asks whether to leave" wait_for first "EXIT THIS PROGRAM TO DOS ? (Y/N)" 5
detail="$(row first 24)"
check "a saved diet draws no caution" test -z "$(row first 24 | tr -d ' ')"
keys first Enter
check "the first run ends with status 0" wait_for first "EXIT=0" 10

# --- second run: the same name, loaded ---
start second
check "the second run asks the colour question" wait_for second "$question" 20
keys second Enter
check "the second run's FOODFILE screen" wait_for second "$prompt" 10
keys second F4
check "F4 shows an empty DIETFILE screen" wait_for second "KCAL=     0" 5
keys second F8 L U N C H Enter
check "the diet is named again" wait_for second "DIETFILE NAME: LUNCH" 5
keys second F7
check "F7 asks before loading" wait_for second "READY TO LOAD DIETFILE NAMED LUNCH" 5
keys second Enter
check "the loaded diet shows its totals" wait_for second "$totals" 5
detail="$(diff <(printf '%s\n' "$saved_rows") <(pane second | sed -n '1,22p'))"
check "the loaded diet shows the same rows and totals as the saved one" \
  test "$saved_rows" = "$(pane second | sed -n '1,22p')"
# Ctrl+C is F10 here: some terminals keep F10 for their own menu.
keys second C-c
check "Ctrl+C asks whether to leave, without a caution for a just-loaded diet" \
  wait_for second "EXIT THIS PROGRAM TO DOS ? (Y/N)" 5
detail="$(row second 24)"
check "no caution on row 24" test -z "$(row second 24 | tr -d ' ')"
keys second N
check "N goes back to the DIETFILE screen" wait_for second "6SAVEFIL7LOADFIL" 5
# The loaded diet printed: one page of 64 lines appended to PRINTOUT.TXT.
keys second F5
check "F5 asks before printing the named diet" \
  wait_for second "READY TO PRINTOUT DIETFILE NAMED: LUNCH" 5
keys second Enter
check "the printout is written" wait_for_file "$work/PRINTOUT.TXT" 64 5
detail="$(head -1 "$work/PRINTOUT.TXT" 2>/dev/null)"
check "the page is headed with the diet's name" \
  grep -q "^ PRINTOUT OF DIETFILE NAMED LUNCH " "$work/PRINTOUT.TXT"
check "the page holds 64 lines" test "$(wc -l <"$work/PRINTOUT.TXT")" = 64
check "the page's totals are those of the screen" \
  grep -q "ENERGY=$(pane second | sed -n 22p | sed 's/.*KCAL=\(......\).*/\1/') kcal" \
  "$work/PRINTOUT.TXT"
keys second F10 Enter
check "the second run ends with status 0" wait_for second "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
