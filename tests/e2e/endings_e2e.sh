#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# How NUTRIMAP starts and ends in real terminals (tmux panes): a terminal it cannot drive
# (TERM=dumb) is refused; leaving with F10 on a terminal without an alternate screen (TERM=
# linux, and tmux with its alternate screen switched off) leaves the cleared screen, not the
# list and the exit question; started in a window smaller than 80 x 25 it waits for a larger
# one before the title, and a key typed during the title (even while the window is made
# small meanwhile) answers the colour question; Ctrl+C at that notice gives up.
#
#   bash endings_e2e.sh <nutrimap binary>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary>" "$@"
e2e_fixture
e2e_work endings

shows_not() {  # shows_not <session> <text>
  ! pane "$1" | grep -qF -- "$2" || { detail="$(pane "$1")"; return 1; }
}

cat >"$work/run.sh" <<'EOF'
#!/usr/bin/env bash
cd "$1" || exit 1
export LANG=C.UTF-8 TERM="$2"
"$3"
echo "EXIT=$?"
sleep 60
EOF

start() {  # start <session> <terminal type> <columns> <rows>
  mkdir -p "$work/$1"
  cp "$fixture" "$work/$1/NUTRDB"
  tm new-session -d -x "$3" -y "$4" -s "$1" \
    "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$work/$1") $2 $(printf '%q' "$bin")"
}

# The first session starts the server; from then on new windows have no alternate screen,
# which only the tmux-256color session below notices (linux and dumb have none anyway).
tm new-session -d -s keeper "sleep 120" \; set-window-option -g alternate-screen off
start dumb dumb 80 25
start linux linux 80 25
start altoff tmux-256color 80 25
start small tmux-256color 60 20
start giveup tmux-256color 60 20

question="DO YOU HAVE A COLOUR DISPLAY (Y/N)"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"

# --- a terminal without cursor addressing ---
check "TERM=dumb is refused with the reason" \
  wait_for dumb "nutrimap: cannot use the terminal type dumb: it cannot move the cursor" 5
check "TERM=dumb ends with status 1" wait_for dumb "EXIT=1" 2
detail="$(pane dumb)"
check "TERM=dumb prints nothing but the reason" \
  test "$(pane dumb | grep -cv '^$')" -eq 2

# --- F10 where the last screen stays on the terminal ---
for session in linux altoff; do
  check "$session: the colour question" wait_for "$session" "$question" 15
  tm send-keys -t "$session" Enter
  check "$session: the FOODFILE screen" wait_for "$session" "$prompt" 5
  tm send-keys -t "$session" F10
  check "$session: F10 asks whether to leave" wait_for "$session" "EXIT THIS PROGRAM" 5
  tm send-keys -t "$session" Enter
  check "$session: leaving ends with status 0" wait_for "$session" "EXIT=0" 5
  check "$session: the list is gone after leaving" shows_not "$session" "APPLES, RAW"
  check "$session: the exit question is gone after leaving" \
    shows_not "$session" "EXIT THIS PROGRAM"
  check "$session: the key bar is gone after leaving" shows_not "$session" "0EXIT"
done

# --- start-up in a window too small ---
check "a small window shows the notice" wait_for small "60 x 20" 5
# Long enough for the title, its tones and its pause to have run, had they run unseen.
sleep 5
check "nothing of the title runs behind the notice" shows_not small "$question"
tm resize-window -t small -x 80 -y 25
check "the title comes once the window is large enough" \
  wait_for small "PLEASE WAIT  A MOMENT" 3
if pane small | grep -qF "$question"; then
  detail="$(pane small)"
  check "a key could be typed during the title" false
else
  tm send-keys -t small n
  check "n typed during the title answers the colour question" wait_for small "$prompt" 10
  heading="$(tm capture-pane -p -e -t small | head -1)"
  detail="$heading"
  check "the monochrome set draws the heading light blue on black" \
    grep -qF $'\e[94m\e[40m   FOOD TYPE' <<<"$heading"
fi

# A key typed while the window is made small during the title's pause is kept too.
start shrunk tmux-256color 80 25
check "the title before the window shrinks" wait_for shrunk "PLEASE WAIT  A MOMENT" 10
tm resize-window -t shrunk -x 60 -y 20
check "the notice during the title" wait_for shrunk "60 x 20" 3
tm send-keys -t shrunk n
tm resize-window -t shrunk -x 80 -y 25
check "n typed at the notice during the pause answers the colour question" \
  wait_for shrunk "$prompt" 10
heading="$(tm capture-pane -p -e -t shrunk | head -1)"
detail="$heading"
check "that n chose the monochrome set" grep -qF $'\e[94m\e[40m   FOOD TYPE' <<<"$heading"

tm send-keys -t giveup C-c
check "Ctrl+C at the notice gives up with the reason" \
  wait_for giveup "nutrimap: stopped while the window was smaller than 80 x 25" 5
check "giving up ends with status 1" wait_for giveup "EXIT=1" 2

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
