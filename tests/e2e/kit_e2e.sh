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

# Two slices of bread and half a cup of bananas:
#   BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)       81 1.92 13.7 1.12 3.98
#   BANANAS, RAW (1 CUP, 225G)                         200 5.85 51.4  .74 2.45
# make 262 kcal, 6.765 fibre, 53.1 carbohydrate, 2.61 fat and 9.185 protein; a serving is
# half: 131, 3.3825, 26.55, 1.305, 4.5925, rounded half up to the columns.
printf '%s\n' 'quantity,description' '2,"BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)"' \
  '.5,"BANANAS, RAW (1 CUP, 225G)"' >"$work/toast.csv"
toast="BANANA TOAST (1 SERVING, 176G)                           131 3.38 26.6 1.31 4.59"
# 533 x 40 / 132 = 161.5, 4.08 x 40 / 132 = 1.236, 44 x 40 / 132 = 13.33, 30.2 x 40 / 132 = 9.152.
cheese="CHEESE, CHEDDAR (40G)                                    162    0 1.24 13.3 9.15"

made() {  # made <what> <command...>: the kit command succeeds and reports the record
  local what="$1" out
  shift
  out="$(cd "$work" && "$@" 2>&1)" && grep -qF -- "$what" <<<"$out" && return 0
  detail="$out"
  return 1
}
check "recipe adds the toast" made ": $toast" \
  "$kit" recipe NUTRDB toast.csv --servings 2 --name "Banana toast (1 serving, 176g)"
check "portion adds the cheese at 40 g" made ": $cheese" \
  "$kit" portion NUTRDB "CHEESE, CHEDDAR (1 CUP, 132G)" 40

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
# Two servings of toast and one of cheese: 262 + 162 kcal, 6.76 + 0 fibre, 53.2 + 1.24
# carbohydrate, 2.62 + 13.3 fat, 9.18 + 9.15 protein.
totals="  TOTALS   KCAL=   424  FIBRE=  6.76  CARB= 54.44  FAT= 15.92  PROTEIN= 18.33"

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
check "with the toast's quantity" grep -qF "      2          BANANA TOAST (1 SERVING, 176G)" <<<"$(pane kit)"
keys F10
check "F10 asks whether to leave" wait_for kit "(Y/N)" 5
keys Enter
check "the program ends with status 0" wait_for kit "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
