#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Prints the bundled food list from the built NUTRIMAP in a real terminal (a tmux pane of
# 80 x 25): F5, yes to printing, no to pausing; then reads PRINTOUT.TXT as a person would
# check a printout: 66 lines a page, 51 foods a page, every food once and in order, each
# page titled with today's date and its number, and the FOODFILE screen back afterwards.
#
#   bash food_printout_e2e.sh <nutrimap binary> <bundled NUTRDB>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary> <bundled NUTRDB>" "$@"
e2e_work print-e2e
cp "$2" "$work/NUTRDB"


tm new-session -d -x 80 -y 25 -s print \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=tmux-256color $(printf '%q' "$bin"); sleep 60"

prompt=" SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
check "the colour question comes" wait_for print "DO YOU HAVE A COLOUR DISPLAY (Y/N)" 15
tm send-keys -t print Enter
check "the FOODFILE screen opens on the bundled foods" wait_for print "$prompt" 10

tm send-keys -t print F5
check "F5 asks whether to print the foods" wait_for print "READY TO PRINTOUT" 5
question="$(pane print | sed -n 23p)"
foods="$(sed -n 's/.*READY TO PRINTOUT  \([0-9]*\)  FOODS ? (Y\/N).*/\1/p' <<<"$question")"
records=$(($(stat -c %s "$work/NUTRDB") / 80))
detail="$question (the file has $records records)"
check "the question counts the foods of the file" test "${foods:-0}" -eq $((records - 1))
detail="$(pane print | sed -n 25p)"
check "only the PRINT key stays on the key bar" \
  test "$(pane print | sed -n 25p | tr -s ' ')" = " 5PRINT"

tm send-keys -t print Enter
check "then whether to pause between pages" wait_for print "PAUSE BETWEEN PAGES ? (Y/N)" 5
tm send-keys -t print N
check "after printing the FOODFILE prompt is back" wait_for print "$prompt" 30
detail="$(pane print | sed -n 25p)"
check "and its whole key bar" grep -qF "1HELP   2ADDFOOD" <<<"$(pane print | sed -n 25p)"

out="$work/PRINTOUT.TXT"
# The prompt comes back only once the last line is written.
check "the printout was written" test -s "$out"
shown=$((foods < 2499 ? foods : 2499))
pages=$(((shown + 50) / 51))
lines="$(wc -l <"$out")"
detail="$lines lines for $foods foods"
check "PRINTOUT.TXT holds $pages pages of 66 lines" test "$lines" -eq $((pages * 66))
titles="$(grep -c '^NUTRIMAP FOODLIST PRINTOUT' "$out")"
detail="$titles titles"
check "every page has its title line" test "$titles" -eq "$pages"
today="$(date +%d-%m-%y)"
numbered="$(awk -v today="$today" 'NR % 66 == 1 {
    want = sprintf("NUTRIMAP FOODLIST PRINTOUT%19s DATE: %s       PAGE NO: %d ", "", today, (NR + 65) / 66)
    if ($0 != want) { print "line " NR ": " $0; exit 1 }
  }' "$out")"
detail="$numbered"
check "each title carries today's date and the page number" test -z "$numbered"
# The food lines of every page (lines 6 to 56), empty ones left out, are the foods as stored.
printed="$(awk 'NR % 66 >= 6 && NR % 66 <= 56 && $0 != ""' "$out")"
stored="$(head -c $((foods * 80)) "$work/NUTRDB" | fold -w 80)"
detail="$(diff <(printf '%s\n' "$printed") <(printf '%s\n' "$stored") | head -5)"
check "the pages hold every food once, in order, as stored" test "$printed" = "$stored"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
