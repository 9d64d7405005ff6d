#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Foods made by nutrimap-kit used in the real program in a real terminal (a tmux pane of
# 80 x 25), on a copy of the bundled food database: a dish added by `recipe` and a cheese at
# 40 g by `portion`; then NUTRIMAP finds each with F9, both go into the diet with Enter, and
# the totals on row 22 are the ones worked out by hand from the records.
#
#   bash kit_e2e.sh <nutrimap binary> <bundled NUTRDB> <nutrimap-kit binary>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_kit_binaries "$@"
e2e_work kit-e2e
cp "$2" "$work/NUTRDB"

# Two slices of bread and half a banana:
#   BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)       81 1.92 13.7 1.12 3.98
#   BANANAS, RAW (1 MEDIUM, 118G)                       105 3.07   27  .39 1.29
# make 214.5 kcal, 5.375 fibre, 40.9 carbohydrate, 2.435 fat and 8.605 protein; a serving is
# half: 107.25, 2.6875, 20.45, 1.2175, 4.3025, rounded half up to the columns.
printf '%s\n' 'quantity,description' '2,"BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)"' \
  '.5,"BANANAS, RAW (1 MEDIUM, 118G)"' >"$work/toast.csv"
toast="BANANA TOAST (1 SERVING, 62G)                            107 2.69 20.5 1.22  4.3"
# 113 x 40 / 28 = 161.4, .87 x 40 / 28 = 1.243, 9.33 x 40 / 28 = 13.33, 6.4 x 40 / 28 = 9.143.
cheese="CHEESE, CHEDDAR (40G)                                    161    0 1.24 13.3 9.14"

made() {  # made <what> <command...>: the kit command succeeds and reports the record
  local what="$1" out
  shift
  out="$(cd "$work" && "$@" 2>&1)" && grep -qF -- "$what" <<<"$out" && return 0
  detail="$out"
  return 1
}
check "recipe adds the toast" made ": $toast" \
  "$kit" recipe NUTRDB toast.csv --servings 2 --name "Banana toast (1 serving, 62g)"
check "portion adds the cheese at 40 g" made ": $cheese" \
  "$kit" portion NUTRDB "CHEESE, CHEDDAR (1 SLICE, 28G)" 40

row() { pane kit | sed -n "${1}p"; }
keys() {  # one key at a time, as a person types them
  for key in "$@"; do
    tm send-keys -t kit "$key"
    sleep 0.3
  done
}
bar_row() { bar_row_of kit; }
# F9 with a key; the search may stop one food beside the one it leads to, so the bar is
# then stepped onto the food as a person would.
find_food() {  # find_food <key> <record>
  local target now
  keys F9
  wait_for kit "ENTER SEARCH KEY" 5 || return 1
  tm send-keys -t kit -l "$1"
  keys Enter
  wait_for kit "$prompt" 5 || return 1
  target="$(pane kit | grep -nxF -- "$2" | head -1 | cut -d: -f1)"
  now="$(bar_row)"
  [ -n "$target" ] && [ -n "$now" ] || { detail="$(pane kit)"; return 1; }
  if [ "$now" -eq $((target - 1)) ]; then keys Down; fi
  if [ "$now" -eq $((target + 1)) ]; then keys Up; fi
  [ "$(bar_row)" = "$target" ] && return 0
  detail="bar on row $(bar_row), the food on row $target"$'\n'"$(pane kit)"
  return 1
}
add_to_diet() {  # add_to_diet <quantity>
  keys Enter
  wait_for kit "ENTER QUANTITY IN PORTIONS" 5 || return 1
  keys "$1" Enter
  wait_for kit "$prompt" 5
}

prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
# Two servings of toast and one of cheese: 214 + 161 kcal, 5.38 + 0 fibre, 41 + 1.24
# carbohydrate, 2.44 + 13.3 fat, 8.6 + 9.14 protein.
totals="  TOTALS   KCAL=   375  FIBRE=  5.38  CARB= 42.24  FAT= 15.74  PROTEIN= 17.74"

tm new-session -d -x 80 -y 25 -s kit \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
check "the colour question" wait_for kit "DO YOU HAVE A COLOUR DISPLAY (Y/N)" 15
keys Enter
check "the FOODFILE screen" wait_for kit "$prompt" 10
check "F9 finds the recipe's food and the bar is on it" find_food "BANANA TOAST" "$toast"
check "two servings go into the diet" add_to_diet 2
check "F9 finds the food made by portion" find_food "CHEESE, CHEDDAR (40" "$cheese"
check "one portion goes into the diet" add_to_diet 1
check "the totals are those worked out by hand" wait_for kit "$totals" 5
detail="$(row 22)"
check "row 22 holds them" test "$(row 22)" = "$totals"
check "in reverse colours, blue on grey" \
  grep -qF "$(printf '\033[34m\033[47m') TOTALS" <<<"$(tm capture-pane -p -e -t kit | sed -n 22p)"

keys F4
check "the DIETFILE screen lists both foods" wait_for kit "CHEESE, CHEDDAR (40G)" 5
detail="$(pane kit)"
check "with the toast's quantity" grep -qF "      2          BANANA TOAST (1 SERVING, 62G)" <<<"$(pane kit)"
keys F10
check "F10 asks whether to leave" wait_for kit "(Y/N)" 5
keys Enter
check "the program ends with status 0" wait_for kit "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
