#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Runs the built NUTRIMAP in real terminals (tmux panes of 80 x 25) and checks what a person
# would see: the title and colour question, the FOODFILE screen with its colours and moving
# highlight bar, Ctrl+C as a way out, the notice of a window too small, the failure message
# left readable after the program ends, the lock against a second copy, and a terminal put
# back in order after a normal end, a failure ending, SIGTERM and a crash. Colours are read from
# `capture-pane -e`, turned into runs such as "[fg7 bg4]APPLES..." (ANSI colour numbers).
#
#   bash terminal_e2e.sh <nutrimap binary> [<nutrimap-kit binary>]
#
# The food file is the fixture tests/fixtures/nutrdb-15, so the second argument is not used.
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary> [<nutrimap-kit binary>]" "$@"
e2e_fixture
e2e_work e2e

fail() {  # fail <description> [what was seen]: a check that failed outside `check`
  failed=$((failed + 1))
  echo "FAIL $1" >&2
  if [ -n "${2:-}" ]; then printf '%s\n' "$2" | sed 's/^/     | /' >&2; fi
}
row() { pane "$1" | sed -n "${2}p"; }

# The pane with colours, one line per row: "[fg7 bg4 bold]text[...]text". Attributes carry
# over from row to row as tmux only writes changes.
styled() {
  tm capture-pane -p -e -t "$1" | awk '
    function reset() { fg = "-"; bg = "-"; bold = 0; ul = 0; bl = 0; rv = 0 }
    function style(  s) {
      s = "fg" fg " bg" bg
      if (bold) s = s " bold"
      if (ul) s = s " ul"
      if (bl) s = s " blink"
      if (rv) s = s " rev"
      return s
    }
    function sgr(params,   n, p, i, v) {
      if (params == "") params = "0"
      n = split(params, p, ";")
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) reset()
        else if (v == 1) bold = 1
        else if (v == 4) ul = 1
        else if (v == 5) bl = 1
        else if (v == 7) rv = 1
        else if (v == 22) bold = 0
        else if (v == 24) ul = 0
        else if (v == 25) bl = 0
        else if (v == 27) rv = 0
        else if (v >= 30 && v <= 37) fg = v - 30
        else if (v >= 90 && v <= 97) fg = v - 90 + 8
        else if (v == 39) fg = "-"
        else if (v >= 40 && v <= 47) bg = v - 40
        else if (v >= 100 && v <= 107) bg = v - 100 + 8
        else if (v == 49) bg = "-"
        else if ((v == 38 || v == 48) && p[i + 1] == 5) {
          if (v == 38) fg = p[i + 2] + 0; else bg = p[i + 2] + 0
          i += 2
        }
      }
    }
    BEGIN { reset(); esc = sprintf("%c", 27) }
    {
      line = $0; out = ""; text = ""; seg = style()
      while (line != "") {
        i = index(line, esc "[")
        if (i == 0) { text = text line; break }
        text = text substr(line, 1, i - 1)
        rest = substr(line, i + 2)
        match(rest, /^[0-9;]*/)
        params = substr(rest, 1, RLENGTH)
        final = substr(rest, RLENGTH + 1, 1)
        line = substr(rest, RLENGTH + 2)
        if (final != "m") continue
        if (text != "") out = out "[" seg "]" text
        text = ""
        sgr(params)
        seg = style()
      }
      if (text != "") out = out "[" seg "]" text
      print out
    }'
}
styled_row() { styled "$1" | sed -n "${2}p"; }

# The row (1-25) of the FOODFILE list that shows the highlight bar, blue on grey.
bar_row() {
  styled "$1" | awk 'NR >= 2 && NR <= 21 && index($0, "[fg4 bg7]") == 1 { print NR; exit }'
}

wait_bar_not() {
  local session="$1" old="$2" deadline=$((SECONDS + 5)) now
  while [ "$SECONDS" -le "$deadline" ]; do
    now="$(bar_row "$session")"
    if [ -n "$now" ] && [ "$now" != "$old" ]; then
      echo "$now"
      return 0
    fi
    sleep 0.1
  done
  echo "$old"
}

# Each session runs the program through this wrapper, which records the program's pid, then
# reports its exit status and the terminal's modes once it has ended, and keeps the pane.
cat >"$work/run.sh" <<'EOF'
#!/usr/bin/env bash
cd "$1" || exit 1
export LANG=C.UTF-8 TERM="$2"
sh -c 'echo $$ > pid; exec "$0"' "$3"
echo "EXIT=$?"
echo "MODES: $(stty -a | tr ' ;' '\n\n' | grep -xE -- '-?(icanon|echo)' | tr '\n' ' ')"
sleep 60
EOF

start() {  # start <session> <terminal type> <folder>
  tm new-session -d -x 80 -y 25 -s "$1" \
    "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$3") $2 $(printf '%q' "$bin")"
}

ended_restored() {  # ended_restored <session> <status or "nonzero">: ended so, modes back
  local session="$1" status="$2"
  wait_for "$session" "MODES:" 15 || return 1
  local text
  text="$(pane "$session")"
  detail="$text"
  if [ "$status" = nonzero ]; then
    grep -qx "EXIT=[1-9][0-9]*" <<<"$text" || return 1
  else
    grep -qx "EXIT=$status" <<<"$text" || return 1
  fi
  grep -q "MODES: icanon echo" <<<"$text" || return 1
}

gone() { ! pane "$1" | grep -qF "$2" || { detail="$(pane "$1")"; return 1; }; }

for name in colour missing mono eight ahead; do mkdir -p "$work/$name"; done
for name in colour mono eight ahead; do cp "$fixture" "$work/$name/NUTRDB"; done

# The server starts with the first session; the rest start at once so their title pauses
# overlap.
start colour tmux-256color "$work/colour"
start missing tmux-256color "$work/missing"
start mono vt100 "$work/mono"
start eight screen "$work/eight"
start ahead tmux-256color "$work/ahead"

question="DO YOU HAVE A COLOUR DISPLAY (Y/N)"
# capture-pane trims the spaces at the end of a row, so the prompt's last space is left off.
prompt=" SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
heading="   FOOD TYPE                                             CAL FIBR CARB  FAT PROT"

# A key typed during the title's pause must wait for the colour question; type it at once.
check "the title shows its waiting line" wait_for ahead "PLEASE WAIT  A MOMENT" 10
typed_ahead=no
if ! pane ahead | grep -qF "$question"; then
  tm send-keys -t ahead n
  typed_ahead=yes
fi

# --- a 16-colour terminal: the whole way through ---
check "title shows the logo's block glyphs" wait_for colour "█" 10
check "the colour question comes after the title" wait_for colour "$question" 15

lock_out="$(cd "$work/colour" && "$bin" </dev/null 2>&1 >/dev/null)"
lock_status=$?
detail="status $lock_status: $lock_out"
check "a second copy in the same folder is refused with exit status 1" \
  test "$lock_status" -eq 1
detail="$lock_out"
check "the refusal says why" grep -q "another NUTRIMAP is already running in this folder" \
  <<<"$lock_out"

detail="$(styled_row colour 25)"
check "the colour question's answer field is yellow on red" \
  grep -qF "[fg11 bg1]Y" <<<"$(styled_row colour 25)"

tm send-keys -t colour Enter
check "Enter at the colour question opens the FOODFILE screen" wait_for colour "$prompt" 10
detail="$(row colour 1)"
check "row 1 is the FOODFILE heading" test "$(row colour 1)" = "$heading"
detail="$(row colour 23)"
check "the prompt stands on row 23 from column 9" test "$(row colour 23)" = "        $prompt"
detail="$(styled_row colour 1)"
check "the heading is magenta on grey" grep -q '^\[fg5 bg7\]   FOOD TYPE' <<<"$(styled_row colour 1)"
detail="$(styled_row colour 2)"
check "the list is grey on blue" grep -q '^\[fg7 bg4\]APPLES, RAW' <<<"$(styled_row colour 2)"
detail="$(styled_row colour 23)"
check "the prompt is black on brown" grep -qF "[fg0 bg3]$prompt" <<<"$(styled_row colour 23)"

bar1="$(bar_row colour)"
detail="$(styled colour)"
check "the highlight bar is blue on grey (reverse of the list)" test -n "$bar1"
tm send-keys -t colour Down
bar2="$(wait_bar_not colour "$bar1")"
detail="bar on row $bar1, after Down on row $bar2"$'\n'"$(styled colour)"
check "Down moves the highlight bar one row down" test "$bar2" = "$((${bar1:-0} + 1))"
detail="$(styled_row colour "${bar1:-2}")"
check "the row the bar left is grey on blue again" \
  grep -q '^\[fg7 bg4\]' <<<"$(styled_row colour "${bar1:-2}")"

tm resize-window -t colour -x 60 -y 20
check "a window of 60 x 20 shows the notice" wait_for colour "80 x 25" 5
check "the notice says how large the window is" wait_for colour "60 x 20" 2
tm send-keys -t colour Up
sleep 0.3
tm resize-window -t colour -x 80 -y 25
check "back at 80 x 25 the whole screen is drawn again" wait_for colour "$prompt" 5
detail="$(row colour 1)"
check "the heading is back after the resize" test "$(row colour 1)" = "$heading"
detail="bar on row $(bar_row colour), expected $bar2"
check "a key typed while the window was too small was not delivered" \
  test "$(bar_row colour)" = "$bar2"

tm send-keys -t colour F1
check "F1 shows the help page of the FOODFILE screen" \
  wait_for colour "HELP PAGE FOODFILE SCREEN" 5
detail="$(styled_row colour 24)"
check "the help page's prompt is black on brown" \
  grep -qF "[fg0 bg3] PRESS SPACE-BAR TO CONTINUE" <<<"$(styled_row colour 24)"
tm send-keys -t colour Space
check "a key after the help page brings the FOODFILE screen back" wait_for colour "$prompt" 5
detail="$(row colour 1)"
check "the heading is back after the help page" test "$(row colour 1)" = "$heading"
check "nothing of the help page is left" gone colour "HELP PAGE"

tm send-keys -t colour F10
check "F10 asks whether to leave" wait_for colour "(Y/N)" 5
tm send-keys -t colour Enter
check "leaving ends with status 0 and the terminal's modes restored" ended_restored colour 0
check "the program's screen is gone after a normal end" gone colour "$prompt"

# --- no food file: the failure message stays readable ---
check "a missing food file shows the failure message" \
  wait_for missing "CANT FIND CORRECT DIETFILE" 15
check "the failure ends with a non-zero status and the modes restored" \
  ended_restored missing nonzero
check "the failure message is still readable after the end" \
  wait_for missing "CANT FIND CORRECT DIETFILE" 1

# --- a terminal without colours: reverse video marks the bars ---
check "the colour question on a terminal without colours" wait_for mono "$question" 15
tm send-keys -t mono Enter
check "the FOODFILE screen on a terminal without colours" wait_for mono "$prompt" 10
detail="$(styled_row mono 1)"
check "without colours the heading is in reverse" \
  grep -q '^\[fg- bg- rev\]   FOOD TYPE' <<<"$(styled_row mono 1)"
detail="$(styled mono)"
check "without colours the list is plain and exactly one list row is reversed" \
  test "$(styled mono | sed -n '2,21p' | grep -c '^\[fg- bg- rev\]')" -eq 1
detail="$(styled_row mono 23)"
check "without colours the prompt is in reverse" grep -qF "rev]$prompt" <<<"$(styled_row mono 23)"

kill -TERM "$(cat "$work/mono/pid")"
check "SIGTERM ends with status 143 and the terminal's modes restored" ended_restored mono 143
# vt100 has no alternate screen: the last screen stays whole and the shell goes on below.
detail="$(pane mono)"
check "after SIGTERM the last screen stays whole above the shell's output" \
  grep -qxF "$food_keybar" <<<"$(pane mono)"

# --- an 8-colour terminal: the bright half is bold ---
check "the colour question on an 8-colour terminal" wait_for eight "$question" 15
detail="$(styled_row eight 25)"
check "on 8 colours yellow is bold brown" \
  grep -qF "[fg3 bg1 bold]Y" <<<"$(styled_row eight 25)"
kill -SEGV "$(cat "$work/eight/pid")"
check "a crash (SIGSEGV) ends with status 139 and the terminal's modes restored" \
  ended_restored eight 139
check "the program's screen is gone after the crash" gone eight "$question"

# --- the key typed during the title's pause has answered the colour question ---
if [ "$typed_ahead" = no ]; then
  fail "the colour question came before a key could be typed ahead" "$(pane ahead)"
else
  check "N typed during the pause answers the colour question" wait_for ahead "$prompt" 15
  detail="$(styled_row ahead 2)"
  check "the monochrome set draws the list grey on black" \
    grep -q '^\[fg7 bg0\]APPLES, RAW' <<<"$(styled_row ahead 2)"
  detail="$(styled_row ahead 1)"
  check "the monochrome set draws the heading light blue on black" \
    grep -q '^\[fg12 bg0\]   FOOD TYPE' <<<"$(styled_row ahead 1)"
  detail="$(styled ahead)"
  check "the monochrome highlight bar is black on grey" \
    test "$(styled ahead | sed -n '2,21p' | grep -c '^\[fg0 bg7\]')" -eq 1

  # Raw mode: Ctrl+C reaches the program as a key and asks what F10 asks.
  tm send-keys -t ahead C-c
  check "Ctrl+C asks whether to leave" wait_for ahead "EXIT THIS PROGRAM TO DOS ? (Y/N)" 5
  tm send-keys -t ahead n
  check "N after Ctrl+C brings the FOODFILE prompt back" wait_for ahead "$prompt" 5
  tm send-keys -t ahead C-c
  check "Ctrl+C asks again" wait_for ahead "(Y/N)" 5
  tm send-keys -t ahead Enter
  check "Ctrl+C then Enter ends with status 0, not by a signal" ended_restored ahead 0
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
