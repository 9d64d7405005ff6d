#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Sends the program, in tmux panes of 80 x 25 under several TERM values, the byte sequences
# that terminals send for Home, End, PgDn and PgUp (xterm's, rxvt's, the VT220 keys of the
# Linux console, with and without modifiers), whatever the terminal's description lists,
# and checks that each moves the list as its key does. Esc followed at once by a key must
# give both keys; a key whose bytes come apart within ESCDELAY is still the key. Mouse
# reports: the wheel moves the bar, a click on a key bar entry is its function key, and an
# old X10 report's bytes are never keys.
#
#   bash keys_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary>" "$@"
e2e_fixture
e2e_work keys

# 100 foods, so that End, PgDn and PgUp each show a page of their own.
for i in $(seq 1 100); do
  printf '%-56s %3d %4s %4s %4s %4s' "FOOD $(printf %04d "$i")" 10 1 1 1 1
done >"$work/NUTRDB"
tail -c 80 "$fixture" >>"$work/NUTRDB"

first_food() { tm capture-pane -p -t "$1" | sed -n 2p | cut -c1-9; }

# Waits until the list's first row shows the food, for at most 5 seconds.
shows_first() {
  local deadline=$((SECONDS + 5))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(first_food "$1")" = "$2" ] && return 0
    sleep 0.05
  done
  detail="the first food is $(first_food "$1"), not $2"
  return 1
}

# Runs the command again until it succeeds, for at most 5 seconds: each check waits for
# what it checks, however slowly the program answers.
eventually() {
  local deadline=$((SECONDS + 5))
  until "$@"; do
    [ "$SECONDS" -gt "$deadline" ] && return 1
    sleep 0.05
  done
}

# Whether screen row $2 shows the bar (the grey background of the reverse pair).
bar_on_row() {
  tm capture-pane -p -e -t "$1" | sed -n "${2}p" | grep -qF '47m' && return 0
  detail="row $2: $(tm capture-pane -p -t "$1" | sed -n "${2}p")"
  return 1
}

# Whether the pane no longer shows the text.
gone() {
  ! pane "$1" | grep -qF -- "$2" && return 0
  detail="still shown: $2"$'\n'"$(pane "$1")"
  return 1
}

# Whether the diet's first line (row 2 of the DIETFILE screen) holds the quantity 3 and the
# food $2, and no click's bytes.
diet_line_of() {
  local line
  line="$(pane "$1" | sed -n 2p)"
  [[ "$line" == *"3"*"$2"* && "$line" != *"<"* ]] && return 0
  detail="after a double click on $2 the diet's first line is: $line"
  return 1
}

# Sends the hex bytes in one write, as a terminal sends what comes at once: a paste of a
# buffer (without the brackets of a paste) reaches the program as one piece.
send_at_once() {
  local session="$1"
  shift
  # shellcheck disable=SC2059,SC2048,SC2086
  printf "$(printf '\\x%s' $*)" | tm load-buffer -b once -
  tm paste-buffer -d -r -b once -t "$session"
}

# key cases: hex bytes, what they are, the first food shown after them.
cases=(
  "1b 5b 34 7e|End as ESC [4~|FOOD 0081"
  "1b 5b 31 7e|Home as ESC [1~|FOOD 0001"
  "1b 4f 46|End as ESC O F|FOOD 0081"
  "1b 4f 48|Home as ESC O H|FOOD 0001"
  "1b 5b 46|End as ESC [F|FOOD 0081"
  "1b 5b 48|Home as ESC [H|FOOD 0001"
  "1b 5b 38 7e|End as rxvt's ESC [8~|FOOD 0081"
  "1b 5b 37 7e|Home as rxvt's ESC [7~|FOOD 0001"
  "1b 5b 36 7e|PgDn as ESC [6~|FOOD 0011"
  "1b 5b 35 7e|PgUp as ESC [5~|FOOD 0001"
  "1b 5b 36 3b 35 7e|Ctrl+PgDn as ESC [6;5~|FOOD 0011"
  "1b 5b 31 3b 32 48|Shift+Home as ESC [1;2H|FOOD 0001"
  "1b 1b 5b 36 7e|Esc and PgDn in one write|FOOD 0011"
)

# SGR mouse reports: the wheel down at row 10, column 10; a click on the F10 entry.
wheel_down="1b 5b 3c 36 35 3b 31 30 3b 31 30 4d"
click_f10="1b 5b 3c 30 3b 37 35 3b 32 35 4d 1b 5b 3c 30 3b 37 35 3b 32 35 6d"
# The hex bytes of a left press and release at column $1, row $2, in the SGR form.
sgr_click() {
  local report
  for report in "\e[<0;$1;$2M" "\e[<0;$1;$2m"; do printf '%b' "$report" | od -An -tx1; done
}

for term in xterm xterm-256color tmux-256color screen; do
  session="${term//[^a-z0-9]/_}"
  # A folder each: a second copy in the same folder is refused.
  mkdir -p "$work/$session"
  cp "$work/NUTRDB" "$work/$session/NUTRDB"
  tm new-session -d -x 80 -y 25 -s "$session" \
    "cd $(printf '%q' "$work/$session") && LANG=C.UTF-8 TERM=$term ESCDELAY=1000 $(printf '%q' "$bin"); sleep 30"
done
for term in xterm xterm-256color tmux-256color screen; do
  session="${term//[^a-z0-9]/_}"
  deadline=$((SECONDS + 15))
  until tm capture-pane -p -t "$session" | grep -qF "(Y/N)"; do
    [ "$SECONDS" -gt "$deadline" ] && break
    sleep 0.1
  done
  tm send-keys -t "$session" Enter
  if ! shows_first "$session" "FOOD 0001"; then
    failed=$((failed + 1))
    echo "FAIL $term: the FOODFILE screen did not come" >&2
    continue
  fi
  for entry in "${cases[@]}"; do
    IFS='|' read -r bytes what expected <<<"$entry"
    # shellcheck disable=SC2086
    tm send-keys -t "$session" -H $bytes
    check "$term: $what" shows_first "$session" "$expected"
  done
  # A key whose bytes come 60 ms apart, as over a slow link, is still the key: the escape
  # delay (ESCDELAY, a second here so that a loaded machine's slow tmux calls keep within
  # it) waits longer than that.
  tm send-keys -t "$session" -H 1b
  sleep 0.06
  tm send-keys -t "$session" -H 5b 36 7e
  check "$term: PgDn with its bytes 60 ms apart" shows_first "$session" "FOOD 0021"
  tm send-keys -t "$session" -H 1b 5b
  sleep 0.06
  tm send-keys -t "$session" -H 35 7e
  check "$term: PgUp with its bytes 60 ms apart" shows_first "$session" "FOOD 0011"
  # Home left the bar on the page's first row (FOOD 0011 since the PgDn): 19 wheel turns
  # take it to the bottom row, the twentieth scrolls the list. Then a click on "0EXIT".
  for _ in $(seq 1 20); do
    # shellcheck disable=SC2086
    tm send-keys -t "$session" -H $wheel_down
    sleep 0.05
  done
  check "$term: the mouse wheel moves the bar as Down does" shows_first "$session" "FOOD 0012"
  # A click on screen row 5 puts the bar there (the bar's grey background); a double click
  # on row 6 (two clicks in one write, so their time apart is the program's reading alone,
  # and on another row than the single click, so that it cannot pair with it) adds that
  # food, and a click while its quantity is typed is no text for the field.
  # shellcheck disable=SC2086
  tm send-keys -t "$session" -H $(sgr_click 10 5)
  check "$term: a click on a food row moves the bar there" eventually bar_on_row "$session" 5
  food="$(tm capture-pane -p -t "$session" | sed -n 6p | cut -c1-9)"
  send_at_once "$session" "$(sgr_click 10 6) $(sgr_click 10 6)"
  check "$term: a double click on a food row asks its quantity" \
    wait_for "$session" "ENTER QUANTITY IN PORTIONS" 5
  # shellcheck disable=SC2086
  tm send-keys -t "$session" -H $(sgr_click 30 8)
  tm send-keys -t "$session" 3 Enter
  # The list is drawn again (and keys typed meanwhile dropped) before F4 may come.
  check "$term: the quantity is taken" eventually gone "$session" "ENTER QUANTITY IN PORTIONS"
  tm send-keys -t "$session" F4
  check "$term: a double click adds the food, a click does not type into the quantity" \
    eventually diet_line_of "$session" "$food"
  # The F10 entry of the DIETFILE screen's key bar (after the caution for the unsaved diet).
  # shellcheck disable=SC2086
  tm send-keys -t "$session" -H $click_f10
  check "$term: a click on the F10 entry asks to leave" wait_for "$session" "EXIT THIS PROGRAM" 5
  # An old X10 report, as GNU screen passes on whatever was asked: a press in column 57 of
  # row 5 is ESC [ M, a space and the bytes Y and %. Its Y must not answer the question, nor
  # its space and % reach the field; Enter then takes the answer still shown (N after Del).
  tm send-keys -t "$session" -H 1b 5b 4d 20 59 25 1b 5b 4d 23 59 25
  sleep 0.3
  check "$term: an X10 click is no answer to the question" wait_for "$session" "EXIT THIS PROGRAM" 1
  tm send-keys -t "$session" N
  check "$term: the question then takes its key" eventually gone "$session" "EXIT THIS PROGRAM"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
