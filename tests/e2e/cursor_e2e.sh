#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Where the hidden cursor rests, in a real terminal (tmux): on the bar's row, column 1, of the
# FOODFILE screen after Down, End and PgDn, and on the line marker of the DIETFILE screen's
# F3 while it shows, so that a screen reader follows the bar. Resting it there must cost
# little: the bytes sent for each key stay within 1.5 times the cells it changed.
#
#   bash cursor_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary>" "$@"
here="$(cd "$(dirname "$0")" && pwd)"
e2e_work cursor

# 100 foods whose descriptions differ in most cells, as real ones do.
for i in $(seq 1 100); do
  printf '%-56s %3d %4s %4s %4s %4s' \
    "FOOD $(printf %04d "$i") $(printf %s "$i" | md5sum | cut -c1-32 | tr 0-9a-f A-P)" 10 1 1 1 1
done >"$work/NUTRDB"
tail -c 80 "$here/../fixtures/nutrdb-15" >>"$work/NUTRDB"

s=cursor
out="$work/out"
tm new-session -d -x 80 -y 25 -s "$s" \
  "cd $(printf '%q' "$work") && LANG=C.UTF-8 TERM=xterm-256color $(printf '%q' "$bin"); sleep 30"
tm pipe-pane -o -t "$s" "cat >>$(printf '%q' "$out")"

# The pane as cells, one line per cell: row, column, character and the look it is drawn in,
# read from the colours tmux reports.
cells() {
  tm capture-pane -p -e -t "$s" | python3 -c '
import re, sys
for row, line in enumerate(sys.stdin.read().split("\n")[:25], 1):
    look, column = "", 0
    for piece in re.split(r"(\x1b\[[0-9;]*m)", line):
        if piece.startswith("\x1b["):
            look = "" if piece in ("\x1b[m", "\x1b[0m") else look + piece
            continue
        for ch in piece:
            column += 1
            print(row, column, repr(ch), look)
'
}

# Waits until the program has sent nothing more for a while.
settle() {
  local size=-1
  while [ "$size" != "$(stat -c %s "$out" 2>/dev/null || echo 0)" ]; do
    size="$(stat -c %s "$out" 2>/dev/null || echo 0)"
    sleep 0.3
  done
}

cursor_at() {  # cursor_at <row> <column>: where tmux has the cursor, from 1
  local at
  at="$(tm display -p -t "$s" '#{cursor_y} #{cursor_x}')"
  [ "$at" = "$(($1 - 1)) $(($2 - 1))" ] && return 0
  detail="the cursor is at row $((${at% *} + 1)), column $((${at#* } + 1)), not $1, $2"
  return 1
}

# Sends a key and measures it: $sent the bytes the program wrote, $changed the cells that
# differ afterwards.
measure_key() {
  cells >"$work/before"
  local start
  start="$(stat -c %s "$out" 2>/dev/null || echo 0)"
  tm send-keys -t "$s" "$1"
  sleep 0.2
  settle
  cells >"$work/after"
  sent=$(($(stat -c %s "$out") - start))
  changed="$(diff "$work/before" "$work/after" | grep -c '^>')"
}

eventually_gone() {
  local deadline=$((SECONDS + 5))
  while pane "$s" | grep -qF -- "$1"; do
    [ "$SECONDS" -gt "$deadline" ] && return 1
    sleep 0.1
  done
  settle
}

within_bound() {
  [ "$changed" -gt 0 ] && [ $((sent * 2)) -le $((changed * 3)) ] && return 0
  detail="$sent bytes for $changed changed cells"
  return 1
}

wait_for "$s" "(Y/N)" 15 && tm send-keys -t "$s" Enter
wait_for "$s" "FOOD 0001" 10
settle
check "at the start the cursor rests on the bar (row 11)" cursor_at 11 1
for key in Down PgDn End; do
  measure_key "$key"
  row="$(bar_row_of "$s")"
  check "after $key the cursor rests on the bar's row ($row), column 1" cursor_at "${row:-0}" 1
  check "after $key: $sent bytes for $changed changed cells, within 1.5 a cell" within_bound
done

# A diet of two lines, then F3's marker on the last of them (screen row 3).
for food in Down Home; do
  # One key at a time: the list's loop empties the keyboard after a move.
  tm send-keys -t "$s" "$food"
  sleep 0.2 && settle
  tm send-keys -t "$s" Enter
  wait_for "$s" "ENTER QUANTITY IN PORTIONS" 5
  tm send-keys -t "$s" 2 Enter
  eventually_gone "ENTER QUANTITY IN PORTIONS"
done
tm send-keys -t "$s" F4
wait_for "$s" "DIETFILE" 5 && settle
tm send-keys -t "$s" F3
wait_for "$s" "TO SELECT LINE TO BE DELETED" 5 && settle
check "F3's marker: the cursor rests on it (row 3)" cursor_at 3 1
tm send-keys -t "$s" Up
sleep 0.2 && settle
check "the marker moved up: the cursor with it (row 2)" cursor_at 2 1

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
