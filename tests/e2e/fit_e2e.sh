#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# A day fitted by nutrimap-kit fit and opened in the real program in a real terminal (a tmux
# pane of 80 x 25): eight foods made into a diet file by import-diet, fitted to the default
# goals with -o, then loaded with F8 and F7; the DIETFILE screen shows each line with the
# quantity fit chose and row 22 shows the totals fit printed, as the totals line writes them.
#
#   bash fit_e2e.sh <nutrimap binary> <bundled NUTRDB> <nutrimap-kit binary>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_kit_binaries "$@"
e2e_work fit-e2e
cp "$2" "$work/NUTRDB"

cat >"$work/DAY.csv" <<'DAY'
quantity,description
2,"BREAD, WHOLE-WHEAT, COMM. PREP (1 SLICE, 32G)"
5,"CHEESE, CHEDDAR (1 SLICE, 28G)"
1,"APPLES, RAW, W/ SKN (1 MEDIUM, 182G)"
2,"MILK, RED FAT, FLUID, 2% MILKFAT (1 CUP, 244G)"
1,"CEREALS, OATS, REG & QUICK, CKD W/ H2O (1 CUP, 234G)"
1,"LENTILS, MATURE SEEDS, CKD, BLD, WO/ SALT (1 CUP, 198G)"
1,"CHICKEN, ROASTING, MEAT & SKN, CKD, RSTD (3 OZ, 85G)"
1,"BROCCOLI, BLD, DRND, WO/ SALT (1 STALK MEDIUM, 180G)"
DAY
ran() {  # ran <command...>: succeeds, its output kept in $out
  out="$(cd "$work" && "$@" 2>&1)" && return 0
  detail="$out"
  return 1
}
check "import-diet makes the day" ran "$kit" import-diet NUTRDB DAY.csv DAY.DIE
check "fit writes the fitted day" ran "$kit" fit DAY.DIE -o FITTED.DIE
fitted="$out"
printf '%s\n' "$fitted"

# The quantities fit chose, line by line, and its totals after (the fourth number of a goal's
# row), as the totals line shows a total: ".5" for "0.5", right-aligned in six columns, cut.
quantities="$(awk '/^line  before  after  food$/ {on = 1; next} on && NF == 0 {exit}
  on {print $3}' <<<"$fitted")"
after() { sed -n "s/^$1 ([a-z]*) *//p" <<<"$fitted" | awk '{print $3}'; }
shown() { local v="$1"; v="${v#0.}"; [ "$v" != "$1" ] && v=".$v"; printf '%6s' "${v:0:6}"; }
totals="  TOTALS   KCAL=$(shown "$(after energy)")  FIBRE=$(shown "$(after fibre)")"
totals+="  CARB=$(shown "$(after carbohydrate)")  FAT=$(shown "$(after fat)")"
totals+="  PROTEIN=$(shown "$(after protein)")"
detail="$fitted"
check "fit printed eight quantities and five totals" \
  test "$(wc -l <<<"$quantities")" -eq 8 -a "$(after protein)" != ""

prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
keys() {
  for key in "$@"; do
    tm send-keys -t fit "$key"
    sleep 0.3
  done
}
row() { pane fit | sed -n "${1}p"; }
tm new-session -d -x 80 -y 25 -s fit \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); echo EXIT=\$?; sleep 60"
check "the colour question" wait_for fit "DO YOU HAVE A COLOUR DISPLAY (Y/N)" 15
keys Enter
check "the FOODFILE screen" wait_for fit "$prompt" 10
keys F4
check "F4 shows the DIETFILE screen" wait_for fit "DIETFILE NAME:" 5
keys F8 F I T T E D Enter
check "F8 names the diet" wait_for fit "DIETFILE NAME: FITTED" 5
keys F7
check "F7 asks before loading" wait_for fit "READY TO LOAD DIETFILE NAMED FITTED" 5
keys Enter
check "the fitted day shows its totals" wait_for fit "$totals" 5
detail="row 22: $(row 22)"$'\n'"fit:    $totals"
check "row 22 holds fit's totals" test "$(row 22)" = "$totals"

line=0
while read -r quantity; do
  line=$((line + 1))
  food="$(awk -v n="$line" '/^line  before  after  food$/ {on = 1; next} on && $1 == n {
    print substr($0, 22); exit}' <<<"$fitted")"
  detail="row $((line + 1)): $(row $((line + 1)))"
  check "row $((line + 1)) shows line $line with $quantity portions" \
    bash -c '[[ "$1" =~ ^\ *$2\ + && "$1" == *"$3"* ]]' _ "$(row $((line + 1)))" "$quantity" "$food"
done <<<"$quantities"

keys F10
check "F10 asks whether to leave" wait_for fit "(Y/N)" 5
keys Enter
check "the program ends with status 0" wait_for fit "EXIT=0" 10

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
