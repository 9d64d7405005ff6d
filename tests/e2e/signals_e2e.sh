#!/usr/bin/env bash
# Signals and lost terminals in real terminals (tmux panes): SIGTERM, SIGHUP, SIGINT and
# SIGQUIT sent during the title, on the FOODFILE and DIETFILE screens, inside a field (the
# exit question, and a new food's description half typed) and between two pages of the food
# list printout each end NUTRIMAP with a non-zero status and leave the terminal as the shell
# had it: the same `stty -g` before and after, the alternate screen left, the cursor shown;
# the food file is unchanged and nothing is left beside it but the two locks (and the
# printout's first page, whole). A pane killed under the program ends it within a second.
# Prints one line per case.
#
#   bash signals_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary>" "$@"
e2e_work signals
fixture="$(cd "$(dirname "$0")" && pwd)/../fixtures/nutrdb-15"

# The pane's shell notes the terminal modes, starts the program under a known process id
# (the subshell writes its own id, then becomes the program), and notes the status and the
# modes after it.
cat >"$work/run.sh" <<'EOF2'
#!/usr/bin/env bash
cd "$1" || exit 1
export LANG=C.UTF-8 TERM=tmux-256color
ulimit -c 0
stty -g >../"$2.before"
bash -c 'echo $$ >"$1"; exec "$2"' _ ../"$2.pid" "$3"
echo $? >../"$2.status"
stty -g >../"$2.after"
echo "ENDED"
sleep 60
EOF2

# Sixty foods (the fixture's fifteen four times), so the printout has a second page to pause
# before.
foods="$work/NUTRDB"
{
  for _ in 1 2 3 4; do head -c 1200 "$fixture"; done
  tail -c 80 "$fixture"
} >"$foods"

start() {  # start <case>
  mkdir -p "$work/$1"
  cp "$foods" "$work/$1/NUTRDB"
  tm new-session -d -x 80 -y 25 -s "$1" \
    "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$work/$1") $1 $(printf '%q' "$bin")"
}

title="PLEASE WAIT  A MOMENT"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
signals=(TERM HUP INT QUIT)
screens=(title foodfile dietfile field addfield printout)

tm new-session -d -s keeper "sleep 300"
for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do start "$sig-$screen"; done
done
start lostpane

# Brings a case's program to its screen.
reach() {  # reach <case> <screen>
  case "$2" in
    title) wait_for "$1" "$title" 15 ;;
    foodfile)
      wait_for "$1" "DO YOU HAVE A COLOUR DISPLAY" 15 && tm send-keys -t "$1" Enter &&
        wait_for "$1" "$prompt" 5 ;;
    dietfile)
      reach "$1" foodfile && tm send-keys -t "$1" F4 && wait_for "$1" "DIETFILE NAME:" 5 ;;
    field)
      reach "$1" foodfile && tm send-keys -t "$1" F10 && wait_for "$1" "EXIT THIS PROGRAM" 5 ;;
    addfield)
      reach "$1" foodfile && tm send-keys -t "$1" F2 && wait_for "$1" "ENTER FOOD DESCRIPTION" 5 &&
        tm send-keys -t "$1" -l "APPL" && wait_for "$1" "APPL" 5 ;;
    printout)  # between the pages of the food list printout, the first one printed
      reach "$1" foodfile && tm send-keys -t "$1" F5 && wait_for "$1" "READY TO PRINTOUT" 5 &&
        tm send-keys -t "$1" Enter && wait_for "$1" "PAUSE BETWEEN PAGES" 5 &&
        tm send-keys -t "$1" Enter && wait_for "$1" "CONTINUE ?" 5 ;;
  esac
}

printf '%-6s %-9s %-7s %-11s %-10s %-7s %s\n' signal screen status "stty equal" "alt screen" cursor files
for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do
    c="$sig-$screen"
    (
      reach "$c" "$screen" || { echo "unreached" >"$work/$c.note"; exit 0; }
      kill -s "$sig" "$(cat "$work/$c.pid")"
    ) &
  done
done
wait

for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do
    c="$sig-$screen"
    if [ -e "$work/$c.note" ]; then
      detail="$(pane "$c")"
      check "$c: the screen was reached" false
      continue
    fi
    wait_for "$c" "ENDED" 5
    status="$(cat "$work/$c.status" 2>/dev/null)"
    same=no
    cmp -s "$work/$c.before" "$work/$c.after" && [ -s "$work/$c.before" ] && same=yes
    alt="$(tm display-message -p -t "$c" '#{alternate_on}')"
    cursor="$(tm display-message -p -t "$c" '#{cursor_flag}')"
    files="$(cd "$work/$c" && ls -A | tr '\n' ' ')"
    unchanged=no
    # The food file's own lock comes once the file is opened, after the title; a printout
    # stopped between pages holds its first page of 66 whole lines.
    case "$files" in
      "NUTRDB NUTRIMAP.LCK " | ".NUTRDB.lock NUTRDB NUTRIMAP.LCK ")
        cmp -s "$foods" "$work/$c/NUTRDB" && unchanged=yes ;;
      ".NUTRDB.lock NUTRDB NUTRIMAP.LCK PRINTOUT.TXT ")
        [ "$screen" = printout ] && cmp -s "$foods" "$work/$c/NUTRDB" &&
          [ "$(tail -c 1 "$work/$c/PRINTOUT.TXT" | od -An -c | tr -d ' ')" = '\n' ] &&
          [ "$(wc -l <"$work/$c/PRINTOUT.TXT")" -eq 66 ] && unchanged=yes ;;
    esac
    printf '%-6s %-9s %-7s %-11s %-10s %-7s %s\n' "$sig" "$screen" "${status:-none}" "$same" \
      "$([ "$alt" = 0 ] && echo left || echo ON)" "$([ "$cursor" = 1 ] && echo shown || echo hidden)" \
      "$([ "$unchanged" = yes ] && echo unchanged || echo "$files")"
    detail="status ${status:-none}"
    check "$c: ends with a non-zero status" test -n "$status" -a "${status:-0}" != 0
    detail="$(cat "$work/$c.before" "$work/$c.after" 2>/dev/null)"
    check "$c: stty -g equal before and after" test "$same" = yes
    detail="$(pane "$c")"
    check "$c: the alternate screen is left" test "$alt" = 0
    check "$c: the cursor is shown" test "$cursor" = 1
    detail="$files"
    check "$c: the food file unchanged, nothing else left" test "$unchanged" = yes
  done
done

# A pane killed under the program: the terminal goes away, the program must notice.
if reach lostpane foodfile; then
  pid="$(cat "$work/lostpane.pid")"
  tm kill-pane -t lostpane
  gone=no
  for _ in $(seq 1 20); do
    # Ended, even when not yet reaped (a zombie has ended too).
    state="$(ps -o stat= -p "$pid" 2>/dev/null)"
    [ -z "$state" ] || [ "${state#Z}" != "$state" ] && { gone=yes; break; }
    sleep 0.05
  done
  echo "killed pane: program ended within a second: $gone"
  check "a killed pane ends the program within a second" test "$gone" = yes
  kill -KILL "$pid" 2>/dev/null
else
  detail="$(pane lostpane)"
  check "lostpane: the FOODFILE screen was reached" false
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
