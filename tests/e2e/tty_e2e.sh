#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# NUTRIMAP living with its terminal (tmux panes): in an interactive shell Ctrl+Z gives the
# terminal back (mouse reporting off, cursor shown, alternate screen left) and `fg` gives the
# screen back cell for cell, on the FOODFILE screen, in a field and on the DIETFILE screen;
# kill -TSTP from outside does the same, and kill -CONT alone leaves the terminal to the
# shell until `fg`, also after a SIGSTOP; without job control a stop signal changes nothing. A 2,000-character
# bracketed paste fills the search field and the quantity field at once and does nothing on
# the FOODFILE screen; mouse reports at 0, beyond the terminal and beyond 2^31 change
# nothing. The binary still takes terminfo from ncurses, and src/ calls none of curses'
# screen functions.
#
#   bash tty_e2e.sh <nutrimap binary> <source folder>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary> <source folder>" "$@"
src="$2/src"
e2e_fixture
e2e_work tty
mkdir -p "$work/shell" "$work/alone"
cp "$fixture" "$work/shell/NUTRDB"
cp "$fixture" "$work/alone/NUTRDB"

question="DO YOU HAVE A COLOUR DISPLAY (Y/N)"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"

flags() { tm display -p -t "$1" '#{mouse_sgr_flag} #{cursor_flag} #{alternate_on}'; }
# The cells and colours, and the cursor's place where it shows (a hidden one has none).
screen() {
  tm capture-pane -p -e -t "$1"
  tm display -p -t "$1" '#{?cursor_flag,cursor at #{cursor_x}#,#{cursor_y},no cursor}'
}

wait_flags() {  # wait_flags <session> <flags>: polls until the pane's flags are those
  local deadline=$((SECONDS + 10))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(flags "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  detail="flags (mouse, cursor, alternate screen): $(flags "$1"), not $2"$'\n'"$(pane "$1")"
  return 1
}

wait_screen() {  # wait_screen <session> <screen>: polls until the pane is that, cell for cell
  local deadline=$((SECONDS + 10))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(screen "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  detail="$(diff <(printf '%s\n' "$2") <(screen "$1") | head -20)"
  return 1
}

wait_change() {  # wait_change <session> <screen>: polls until the pane is no longer that
  local deadline=$((SECONDS + 10))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ "$(screen "$1")" != "$2" ] && return 0
    sleep 0.1
  done
  detail="the screen did not change"
  return 1
}

program_pid() { pgrep -P "$(tm display -p -t shell '#{pane_pid}')" -x nutrimap; }

# --- an interactive shell with job control ---
tm new-session -d -x 80 -y 25 -s shell "env -i PATH=$PATH HOME=$work TERM=tmux-256color \
LANG=C.UTF-8 PS1='READY$ ' bash --norc --noprofile -i"
check "the shell's prompt" wait_for shell 'READY$' 10
tm send-keys -t shell "cd $(printf '%q' "$work/shell") && $(printf '%q' "$bin")" Enter
check "the colour question" wait_for shell "$question" 15
tm send-keys -t shell Enter
check "the FOODFILE screen" wait_for shell "$prompt" 5
check "mouse reporting on, cursor hidden, alternate screen" wait_flags shell "1 0 1"

stop_and_fg() {  # stop_and_fg <where> <how>: Ctrl+Z or kill -TSTP, then fg
  local where="$1" how="$2" before
  before="$(screen shell)"
  if [ "$how" = "Ctrl+Z" ]; then tm send-keys -t shell C-z; else kill -TSTP "$(program_pid)"; fi
  check "$where, $how: the shell's prompt is back" wait_for shell "Stopped" 5
  check "$where, $how: mouse off, cursor shown, alternate screen left" wait_flags shell "0 1 0"
  tm send-keys -t shell "fg" Enter
  check "$where, $how: fg gives the whole screen back" wait_screen shell "$before"
  check "$where, $how: and the terminal as it was" wait_flags shell "1 $(
    [ "$where" = "in a field" ] && echo 1 || echo 0) 1"
}

stop_and_fg "the FOODFILE screen" "Ctrl+Z"
stop_and_fg "the FOODFILE screen" "kill -TSTP"
tm send-keys -t shell F9
check "the search field" wait_for shell "ENTER SEARCH KEY" 5
tm send-keys -t shell -l "AP"
check "typed into the search field" wait_for shell "AP" 5
stop_and_fg "in a field" "Ctrl+Z"
stop_and_fg "in a field" "kill -TSTP"
tm send-keys -t shell Enter
check "the search ends" wait_for shell "$prompt" 5
tm send-keys -t shell F4
check "the DIETFILE screen" wait_for shell "0EXIT" 5
stop_and_fg "the DIETFILE screen" "Ctrl+Z"

# kill -CONT alone: the shell has the terminal, so the program waits stopped for fg.
before="$(screen shell)"
kill -TSTP "$(program_pid)"
check "kill -TSTP: stopped" wait_flags shell "0 1 0"
kill -CONT "$(program_pid)"
sleep 0.5
check "kill -CONT: the terminal stays the shell's" wait_flags shell "0 1 0"
tm send-keys -t shell "fg" Enter
check "kill -CONT, then fg: the whole screen is back" wait_screen shell "$before"
tm send-keys -t shell F4
check "back on the FOODFILE screen" wait_for shell "$prompt" 5

# SIGSTOP cannot be caught: the shell takes the terminal with the program's screen still on
# it. Continued in the background, the program gives the terminal back and waits for fg.
before="$(screen shell)"
kill -STOP "$(program_pid)"
check "kill -STOP: the shell's prompt" wait_for shell "Stopped" 5
kill -CONT "$(program_pid)"
check "kill -CONT after it: the terminal given back" wait_flags shell "0 1 0"
tm send-keys -t shell "fg" Enter
check "and fg: the whole screen is back" wait_screen shell "$before"

# --- bracketed paste ---
long="$(for _ in $(seq 100); do printf 'ABCDEFGHIJKLMNOPQRST'; done)"
printf '%s' "$long" >"$work/letters"
tm load-buffer -b letters "$work/letters"
tm send-keys -t shell F9
check "the search field again" wait_for shell "ENTER SEARCH KEY" 5
tm paste-buffer -p -b letters -t shell
check "a 2,000-character paste: the search field holds its first 56" \
  wait_for shell "${long:0:56}" 10
check "and the key bar of the search is back" wait_for shell "9SEARCH" 5
tm send-keys -t shell C-y Enter
check "the search ends" wait_for shell "$prompt" 5

printf '%s' "$(for _ in $(seq 200); do printf '1234567890'; done)" >"$work/digits"
tm load-buffer -b digits "$work/digits"
tm send-keys -t shell Enter
check "the quantity field" wait_for shell "ENTER QUANTITY IN PORTIONS" 5
tm paste-buffer -p -b digits -t shell
check "a 2,000-digit paste: the quantity field holds its first 4" wait_for shell " 1234" 10
tm send-keys -t shell C-y "2" Enter
check "the food is in the diet" wait_for shell "$prompt" 5

before="$(screen shell)"
tm paste-buffer -p -b letters -t shell
tm send-keys -t shell Down
check "a paste on the FOODFILE screen does nothing: Down after it moves the bar" \
  wait_change shell "$before"
tm send-keys -t shell Up
check "and Up brings it back: the paste moved nothing" wait_screen shell "$before"

# --- mouse reports that point nowhere ---
tm send-keys -t shell Down
check "Down" wait_change shell "$before"
down="$(screen shell)"
tm send-keys -t shell Up
check "Up" wait_screen shell "$before"
tm send-keys -t shell -l $'\e[<0;0;25M\e[<0;1;0M\e[<0;5;0m\e[<0;300;25M\e[<0;5;300M'
tm send-keys -t shell -l $'\e[<0;4294967297;25M\e[<0;2;4294967321M\e[<0;99999999999999999999;5M'
tm send-keys -t shell Down
check "mouse reports at 0, beyond the terminal and beyond 2^31 change nothing" \
  wait_screen shell "$down"
tm send-keys -t shell -l $'\e[<0;3;25M'
check "while a click on the F1 entry still shows the help page" wait_for shell "PRESS SPACE-BAR TO CONTINUE" 5

# --- without job control: a stop signal changes nothing ---
tm new-session -d -x 80 -y 25 -s alone "cd $(printf '%q' "$work/alone") && \
TERM=tmux-256color LANG=C.UTF-8 exec $(printf '%q' "$bin")"
check "alone: the colour question" wait_for alone "$question" 15
tm send-keys -t alone Enter
check "alone: the FOODFILE screen" wait_for alone "$prompt" 5
before="$(screen alone)"
kill -TSTP "$(tm display -p -t alone '#{pane_pid}')"
sleep 0.5
check "alone: kill -TSTP leaves the screen as it was" wait_screen alone "$before"
check "alone: and the terminal the program's" wait_flags alone "1 0 1"
tm send-keys -t alone Down
check "alone: the program goes on" wait_change alone "$before"

# --- terminfo stays the library's; no curses screen calls ---
detail="$(ldd "$bin")"
check "the binary links libncursesw or libtinfo" grep -qE 'libncursesw|libtinfo' <<<"$detail"
detail="$(grep -rnE '\b(newterm|wgetch|curs_set|beep|endwin)[[:space:]]*\(' "$src")"
check "src/ calls no newterm, wgetch, curs_set, beep or endwin" test -z "$detail"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
