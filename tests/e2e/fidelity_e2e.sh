#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Runs the real program in tmux panes of 80 x 25 and checks that each screen it reaches
# shows, cell for cell and colour for colour, what the screen model holds after the same
# keys (screen_fidelity runs the scripted program and compares): the FOODFILE and DIETFILE
# screens, fields, questions, help pages, the directory listing and every message the keys
# can bring up, under xterm-256color, tmux-256color and xterm (8 colours), in a UTF-8 locale
# and in the C locale, where the program sends ASCII stand-ins for its glyphs.
#
#   bash fidelity_e2e.sh <nutrimap binary> <screen_fidelity binary>
set -uo pipefail

if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 <nutrimap binary> <screen_fidelity binary>" >&2
  exit 2
fi
source "$(dirname "$0")/e2e_lib.sh"

bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
fidelity="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
e2e_fixture
e2e_work fidelity


# screens: name | tmux keys after the colour question's answer | the same as a key script |
# what the folder holds besides NUTRDB ("full diet": FULL.DIE of 20 lines; "no printer": a
# folder named PRINTOUT.TXT, so a printout cannot be written). "wait" in the tmux keys waits
# about two seconds, for a question that comes after an alert; a script ending in @alert
# compares the screen while the alert after its last key sounds (a message stands that long).
screens=(
  "FOODFILE in colour|Enter|Enter"
  "FOODFILE in monochrome|n|N"
  "the bar moved|Enter Down Down Down|Enter Down Down Down"
  "the last page|Enter End|Enter End"
  "a search being typed|Enter F9 B|Enter F9 \"B\""
  "the exit question|Enter F10|Enter F10"
  "a food being added|Enter F2 A P|Enter F2 \"AP\""
  "the help page|Enter F1|Enter F1"
  "a value being added|Enter F2 A P Enter 1 2|Enter F2 \"AP\" Enter \"12\""
  "the DIETFILE screen with a line and totals|Enter Enter 2 Enter F4|Enter Enter \"2\" Enter F4"
  "the DIETFILE help page|Enter F4 F1|Enter F4 F1"
  "the directory listing|Enter F4 F2|Enter F4 F2"
  "DIETFILE IS EMPTY|Enter F4 F5|Enter F4 F5 @alert"
  "the exit question with its caution|Enter Enter 2 Enter F4 F10 wait|Enter Enter \"2\" Enter F4 F10"
  "DIETFILE FULL|Enter F4 F8 F U L L Enter F7 Enter F4 Home Enter|Enter F4 F8 \"FULL\" Enter F7 Enter F4 Home Enter @alert|full diet"
  "DIETFILE NOT NAMED, loading|Enter F4 F7|Enter F4 F7 @alert"
  "DIETFILE NOT NAMED, saving|Enter Enter 2 Enter F4 F6|Enter Enter \"2\" Enter F4 F6 @alert"
  "FILE NOT FOUND|Enter F4 F8 N O P E Enter F7 Enter|Enter F4 F8 \"NOPE\" Enter F7 Enter @alert"
  "INVALID FILE NAME|Enter F4 F8 ! Enter|Enter F4 F8 \"!\" Enter @alert"
  "the diet printout failing|Enter Enter 2 Enter F4 F5 Enter|Enter Enter \"2\" Enter F4 F5 Enter @alert|no printer"
  "the food list printout failing|Enter F5 Enter n|Enter F5 Enter N @alert|no printer"
)
# terminal type and the number of colours the program uses on it
terms=("xterm-256color 16" "tmux-256color 16" "xterm 8")

# FULL.DIE: twenty lines of one apple each (a quantity of four characters, then the record).
full_diet="$work/FULL.DIE"
for _ in $(seq 20); do
  printf '   1'
  head -c 80 "$fixture"
done >"$full_diet"

# Every case: locale, terminal type, colours, then the screen's fields; one pane each, all
# started at once so that their title pauses overlap.
cases=()
for locale in C.UTF-8 C; do
  for entry in "${terms[@]}"; do
    for screen in "${screens[@]}"; do cases+=("$locale $entry|$screen"); done
  done
done
for n in "${!cases[@]}"; do
  IFS='|' read -r setting _ _ _ holds <<<"${cases[$n]}"
  read -r locale term colours <<<"$setting"
  mkdir -p "$work/$n"
  cp "$fixture" "$work/$n/NUTRDB"
  case "$holds" in
    "full diet") cp "$full_diet" "$work/$n/FULL.DIE" ;;
    "no printer") mkdir "$work/$n/PRINTOUT.TXT" ;;
  esac
  tm new-session -d -x 80 -y 25 -s "s$n" \
    "cd $(printf '%q' "$work/$n") && LC_ALL=$locale TERM=$term $(printf '%q' "$bin"); sleep 60"
done

# Runs a round's tmux commands (each ending in ";") in one client. tmux drops the rest of
# the list after a command that fails, and sending keys twice would spoil a case, so a failure
# is said and not retried: the cases it cut short fail their comparison.
batch() {
  [ $# -eq 0 ] && return 0
  tm "$@" || echo "a tmux command failed; the cases after it in this round lost their step" >&2
}

deadline=$((SECONDS + 30))
for n in "${!cases[@]}"; do
  until tm capture-pane -p -t "s$n" | grep -qF "(Y/N)"; do
    [ "$SECONDS" -gt "$deadline" ] && break
    sleep 0.1
  done
done

# The keys go out in rounds, the next key of every case in each, a pause after each round so
# that every screen settles, as a person types; "wait" is seven rounds of nothing. A case is
# captured and closed in the round after its last key.
keys=()
longest=0
for n in "${!cases[@]}"; do
  IFS='|' read -r _ _ typed _ <<<"${cases[$n]}"
  keys[n]="${typed//wait/- - - - - - -}"
  read -ra words <<<"${keys[n]}"
  [ "${#words[@]}" -gt "$longest" ] && longest=${#words[@]}
done
for ((round = 0; round <= longest; round++)); do
  commands=()
  for n in "${!cases[@]}"; do
    read -ra words <<<"${keys[n]}"
    if [ "$round" -eq "${#words[@]}" ]; then
      # The model runs in the pane's own folder (the directory listing shows its path) once
      # the program there has ended and let go of its lock.
      commands+=(capture-pane -e -N -t "s$n" -b "c$n" ";"
                 save-buffer -b "c$n" "$work/capture-$n" ";" delete-buffer -b "c$n" ";"
                 kill-session -t "s$n" ";")
    elif [ "$round" -lt "${#words[@]}" ] && [ "${words[round]}" != - ]; then
      commands+=(send-keys -t "s$n" "${words[round]}" ";")
    fi
  done
  batch "${commands[@]}"
  sleep 0.3
done

passed=0
# compare <what> <locale> <capture> <screen_fidelity arguments...>: one case's verdict. In the
# C locale the program sends the ASCII stand-ins of its glyphs, and the model is read so.
compare() {
  local what="$1" locale="$2" capture="$3" report
  shift 3
  local ascii=()
  [ "$locale" = C ] && ascii=(--ascii)
  if report="$("$fidelity" "${ascii[@]}" "$@" <"$capture" 2>&1)"; then
    passed=$((passed + 1))
    echo "ok   $what"
  else
    failed=$((failed + 1))
    echo "FAIL $what" >&2
    printf '%s\n' "$report" | sed 's/^/     | /' >&2
  fi
}

failed=0
for n in "${!cases[@]}"; do
  IFS='|' read -r setting name _ script _ <<<"${cases[$n]}"
  read -r locale term colours <<<"$setting"
  compare "$name, TERM=$term, $locale" "$locale" "$work/capture-$n" \
    "$fixture" "$colours" "$script" "$work/$n"
done

# The title and the colour question: their colours are random, seeded with the millisecond
# of the day the program started at, so the model is looked for among the seeds from just
# before a pane was started to the moment its title was first seen. The title is read in its
# pause, once its second drawing (the one with the tones) has stopped changing.
ms_of_day() {
  local h m s ns
  read -r h m s ns < <(date '+%H %M %S %N')
  echo $((((10#$h * 60 + 10#$m) * 60 + 10#$s) * 1000 + 10#$ns / 1000000))
}
titles=()
for locale in C.UTF-8 C; do
  for entry in "${terms[@]}"; do
    titles+=("$locale $entry|the title in its pause|@alert" "$locale $entry|the colour question|")
  done
done
started=$(ms_of_day)
for n in "${!titles[@]}"; do
  IFS='|' read -r setting _ <<<"${titles[$n]}"
  read -r locale term colours <<<"$setting"
  mkdir -p "$work/t$n"
  cp "$fixture" "$work/t$n/NUTRDB"
  tm new-session -d -x 80 -y 25 -s "t$n" \
    "cd $(printf '%q' "$work/t$n") && LC_ALL=$locale TERM=$term $(printf '%q' "$bin"); sleep 30"
done
declare -A seen previous stable
deadline=$((SECONDS + 30))
left=${#titles[@]}
while [ "$left" -gt 0 ] && [ "$SECONDS" -le "$deadline" ]; do
  for n in "${!titles[@]}"; do
    [ -f "$work/title-capture-$n" ] && continue
    IFS='|' read -r _ name script <<<"${titles[$n]}"
    capture="$(tm capture-pane -p -e -N -t "t$n")"
    if [ -z "${seen[$n]:-}" ] && grep -qF "PLEASE WAIT" <<<"$capture"; then
      seen[$n]=$(ms_of_day)
    fi
    [ -n "${seen[$n]:-}" ] || continue
    if [ -n "$script" ]; then
      # The title: three looks a tenth of a second apart that agree.
      if [ "$capture" = "${previous[$n]:-}" ]; then
        stable[$n]=$((${stable[$n]:-0} + 1))
      else
        stable[$n]=0
      fi
      previous[$n]="$capture"
      [ "${stable[$n]}" -ge 3 ] && ! grep -qF "(Y/N)" <<<"$capture" || continue
    else
      grep -qF "(Y/N)" <<<"$capture" || continue
    fi
    printf '%s\n' "$capture" >"$work/title-capture-$n"
    left=$((left - 1))
  done
  sleep 0.1
done
for n in "${!titles[@]}"; do
  IFS='|' read -r setting name script <<<"${titles[$n]}"
  read -r locale term colours <<<"$setting"
  what="$name, TERM=$term, $locale"
  if [ ! -f "$work/title-capture-$n" ]; then
    failed=$((failed + 1))
    echo "FAIL $what: never seen settled" >&2
    tm capture-pane -p -t "t$n" | sed 's/^/     | /' >&2
    continue
  fi
  compare "$what" "$locale" "$work/title-capture-$n" \
    "--seeds=$started-${seen[$n]}" "$fixture" "$colours" "$script"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
