#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# NO_COLOR (no-color.org) in a real terminal: set and not empty, the colour question shows N
# and Enter gives the monochrome screens, while Y still gives colours; unset or empty, the
# question shows Y as ever. Colours are read from capture-pane -e: the colour screens paint
# the list on a blue background (SGR 44), the monochrome ones use no background colour.
#
#   bash no_color_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary>" "$@"
e2e_fixture
e2e_work no-color

question="DO YOU HAVE A COLOUR DISPLAY (Y/N)"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"

# start <session> <env assignment or -u NO_COLOR>: NUTRIMAP on the fixture in a folder of its own.
start() {
  mkdir -p "$work/$1"
  cp "$fixture" "$work/$1/NUTRDB"
  tm new-session -d -x 80 -y 25 -s "$1" \
    "cd $(printf '%q' "$work/$1") && env $2 TERM=tmux-256color LC_ALL=C.UTF-8 $(printf '%q' "$bin"); sleep 60"
}

# The answer the colour question offers: the character after "(Y/N)" on row 25.
offered() { pane "$1" | sed -n '25s/.*(Y\/N) *\([A-Z]\).*/\1/p'; }

# colours <session>: "colour" when the FOODFILE screen paints a blue background, else "mono".
colours() {
  if tm capture-pane -p -e -t "$1" | grep -q $'\e\\[\\([0-9;]*;\\)\\?44[;m]'; then
    echo colour
  else
    echo mono
  fi
}

# session, environment, key answering the question, answer offered, screens expected
cases="set|NO_COLOR=1|Enter|N|mono
set-yes|NO_COLOR=1|Y|N|colour
set-word|NO_COLOR=true|Enter|N|mono
unset|-u NO_COLOR|Enter|Y|colour
empty|NO_COLOR=|Enter|Y|colour"

while IFS='|' read -r session environment _ _ _; do
  start "$session" "$environment"
done <<<"$cases"

while IFS='|' read -r session environment key answer screens; do
  check "$session ($environment): the colour question" wait_for "$session" "$question" 15
  detail="$(pane "$session" | sed -n 25p)"
  check "$session ($environment): the question offers $answer" test "$(offered "$session")" = "$answer"
  tm send-keys -t "$session" "$key"
  check "$session ($environment): the FOODFILE screen" wait_for "$session" "$prompt" 10
  detail="$(tm capture-pane -p -e -t "$session" | sed -n 2,3p | cat -v)"
  check "$session ($environment): $key gives the $screens screens" test "$(colours "$session")" = "$screens"
done <<<"$cases"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
