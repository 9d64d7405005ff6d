#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Signals and lost terminals in real terminals (tmux panes): SIGTERM, SIGHUP, SIGINT and
# SIGQUIT sent during the title, on the FOODFILE and DIETFILE screens, inside a field (the
# exit question, and a new food's description half typed), between two pages of the food
# list printout and in the middle of the diet printout each end NUTRIMAP with a non-zero
# status and leave the terminal as the shell had it: the same `stty -g` before and after,
# the alternate screen left, the cursor shown; the food file is unchanged and nothing is left
# beside it (the locks are on the folder and the file) but the printout's whole lines (the
# food list's first page, the diet page's first lines). A pane killed under the program ends it within a second. A
# printout onto a PRINTOUT.TXT at the file-size limit (SIGXFSZ) is a failed printout, shown,
# after which F10 leaves as ever. Every other signal whose default action ends a program
# (SIGUSR1 ... the real-time ones) ends it with its own status and the terminal given back;
# a SIGHUP the shell ignored before starting it stays ignored. Prints one line per case.
#
# To catch the diet printout in the middle, its PRINTOUT.TXT is a pipe (a FIFO) of one page
# held by a small Perl program that has nearly filled it: the program writes the lines that
# fit, then waits in the write of the next one, with its PLEASE WAIT line on the screen,
# until the signal comes; the holder then hands over what the program wrote.
#
#   bash signals_e2e.sh <nutrimap binary>
set -uo pipefail

source "$(dirname "$0")/e2e_lib.sh"
e2e_binary "<nutrimap binary>" "$@"
e2e_work signals
e2e_fixture

# The pane's shell notes the terminal modes, starts the program under a known process id
# (the subshell writes its own id, then becomes the program), and notes the status and the
# modes after it. A fourth argument is a file-size limit in KiB to run under.
cat >"$work/run.sh" <<'EOF2'
#!/usr/bin/env bash
cd "$1" || exit 1
export LANG=C.UTF-8 TERM=tmux-256color
ulimit -c 0
[ -z "${4:-}" ] || ulimit -f "$4"
stty -g >../"$2.before"
# A fifth argument is a signal the program is started with ignored.
bash -c '[ -z "$3" ] || trap "" "$3"; echo $$ >"$1"; exec "$2"' _ ../"$2.pid" "$3" "${5:-}"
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

# holder <fifo> <out>: keeps the FIFO open, its pipe of 4,096 bytes filled to 1,000 bytes
# short; when <out>.go appears, writes what came after the filler to <out> and ends.
cat >"$work/holder.pl" <<'EOF2'
use strict;
my ($fifo, $out) = @ARGV;
open(my $f, "+<", $fifo) or die "open $fifo: $!";
fcntl($f, 1031, 4096) or die "F_SETPIPE_SZ: $!";  # the pipe of one page
my $filler = "\0" x 3096;
syswrite($f, $filler) == length($filler) or die "filling: $!";
open(my $ready, ">", "$out.ready") or die; close $ready;
my $deadline = time + 120;  # gives up should the script end without asking
select(undef, undef, undef, 0.05) until -e "$out.go" or time > $deadline;
my $data = "";
for (;;) {
  my $readable = ""; vec($readable, fileno($f), 1) = 1;
  last unless select($readable, undef, undef, 0.3);
  my $got = sysread($f, my $part, 65536);
  last unless $got;
  $data .= $part;
}
$data =~ s/^\0+//;
open(my $o, ">", $out) or die; print $o $data; close $o;
EOF2

start() {  # start <case> [file-size limit in KiB] [signal ignored]
  mkdir -p "$work/$1"
  cp "$foods" "$work/$1/NUTRDB"
  if [[ "$1" == *-dietprint ]]; then
    mkfifo "$work/$1/PRINTOUT.TXT"
    perl "$work/holder.pl" "$work/$1/PRINTOUT.TXT" "$work/$1.printed" &
    for _ in $(seq 1 50); do [ -e "$work/$1.printed.ready" ] && break; sleep 0.1; done
  fi
  tm new-session -d -x 80 -y 25 -s "$1" \
    "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$work/$1") $1 $(printf '%q' "$bin") '${2:-}' ${3:-}"
}

title="PLEASE WAIT  A MOMENT"
prompt="SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
signals=(TERM HUP INT QUIT)
screens=(title foodfile dietfile field addfield printout dietprint)

tm new-session -d -s keeper "sleep 300"
for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do start "$sig-$screen"; done
done
start lostpane
# Every other signal whose default action ends a program, on the FOODFILE screen (started
# once the cases above are done, so as not to slow them past their title screen).
others=(USR1 USR2 ALRM PIPE XCPU VTALRM PROF SYS TRAP IO PWR STKFLT ABRT SEGV BUS FPE ILL RTMIN
  RTMAX)
# A hang-up the shell ignored before starting the program stays ignored.
start ignoredhup "" HUP
# A printout onto a PRINTOUT.TXT that has reached the file-size limit: the write past it
# raises SIGXFSZ, which must not end the program.
mkdir -p "$work/sizelimit"
head -c 1024 /dev/zero | tr '\0' '-' >"$work/sizelimit/PRINTOUT.TXT"
cp "$work/sizelimit/PRINTOUT.TXT" "$work/sizelimit.old"
start sizelimit 1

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
    printout)  # at the question before the second page of the food list, the first printed
      reach "$1" foodfile && tm send-keys -t "$1" F5 && wait_for "$1" "READY TO PRINTOUT" 5 &&
        tm send-keys -t "$1" Enter && wait_for "$1" "PAUSE BETWEEN PAGES" 5 &&
        tm send-keys -t "$1" Enter && wait_for "$1" "CONTINUE ?" 5 &&
        tm send-keys -t "$1" Enter && wait_for_file "$work/$1/PRINTOUT.TXT" 66 5 &&
        wait_for "$1" "CONTINUE ?" 5 ;;
    dietprint)  # a diet of one line printed, its first lines written, the next one waiting
      reach "$1" foodfile && tm send-keys -t "$1" Enter && wait_for "$1" "QUANTITY" 5 &&
        tm send-keys -t "$1" 2 Enter && sleep 0.3 && tm send-keys -t "$1" F4 &&
        wait_for "$1" "DIETFILE NAME:" 5 && tm send-keys -t "$1" F5 &&
        wait_for "$1" "READY TO PRINTOUT UN-NAMED DIETFILE" 5 && tm send-keys -t "$1" Enter &&
        wait_for "$1" "BEING PRINTED OUT" 5 && sleep 0.3 ;;
  esac
}

# Sends signal <sig> to a case's program once it stands on <screen>, in the background (the
# sender's id joins senders); a case whose screen is never reached is noted for ended below.
signal_at() {  # signal_at <case> <screen> <sig>
  (
    reach "$1" "$2" || { echo "unreached" >"$work/$1.note"; exit 0; }
    kill -s "$3" "$(cat "$work/$1.pid")"
  ) &
  senders+=($!)
}

# Reads how a signalled case ended: its status, whether stty -g was the same before and
# after (same), and tmux's alternate-screen and cursor flags (alt, cursor). Fails, with the
# check that says so, for a case whose screen was never reached.
ended() {  # ended <case>
  if [ -e "$work/$1.note" ]; then
    detail="$(pane "$1")"
    check "$1: the screen was reached" false
    return 1
  fi
  wait_for "$1" "ENDED" 5
  status="$(cat "$work/$1.status" 2>/dev/null)"
  same=no
  cmp -s "$work/$1.before" "$work/$1.after" && [ -s "$work/$1.before" ] && same=yes
  alt="$(tm display-message -p -t "$1" '#{alternate_on}')"
  cursor="$(tm display-message -p -t "$1" '#{cursor_flag}')"
}

# The terminal given back as ended read it: the stty settings, the main screen, the cursor.
check_terminal_back() {  # check_terminal_back <case>
  detail="$(cat "$work/$1.before" "$work/$1.after" 2>/dev/null)"
  check "$1: stty -g equal before and after" test "$same" = yes
  detail="$(pane "$1")"
  check "$1: the alternate screen is left" test "$alt" = 0
  check "$1: the cursor is shown" test "$cursor" = 1
}

printf '%-6s %-9s %-7s %-11s %-10s %-7s %s\n' signal screen status "stty equal" "alt screen" cursor files
senders=()
for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do
    signal_at "$sig-$screen" "$screen" "$sig"
  done
done
wait "${senders[@]}"  # not the pipes' holders, which end when asked

for sig in "${signals[@]}"; do
  for screen in "${screens[@]}"; do
    c="$sig-$screen"
    ended "$c" || continue
    files="$(cd "$work/$c" && ls -A | tr '\n' ' ')"
    unchanged=no
    lines=()
    # A printout stopped between pages holds its first page of 66 whole lines.
    case "$files" in
      "NUTRDB ")
        [[ "$screen" != *print* ]] && cmp -s "$foods" "$work/$c/NUTRDB" && unchanged=yes ;;
      "NUTRDB PRINTOUT.TXT ")
        printed="$work/$c/PRINTOUT.TXT"
        # The diet page's lines that went through the pipe before the one the signal met.
        if [ "$screen" = dietprint ]; then
          touch "$work/$c.printed.go"
          wait_for_file "$work/$c.printed" 0 5
          printed="$work/$c.printed"
          pages=("$(head -c 28 "$printed")" " PRINTOUT UN-NAMED DIETFILE ")
          lines=("$(wc -l <"$printed")" 1 63)
        else
          pages=("$(head -c 26 "$printed")" "NUTRIMAP FOODLIST PRINTOUT")
          lines=("$(wc -l <"$printed")" 66 66)
        fi
        [[ "$screen" == *print* ]] && cmp -s "$foods" "$work/$c/NUTRDB" &&
          [ "$(tail -c 1 "$printed" | od -An -c | tr -d ' ')" = '\n' ] &&
          [ "${pages[0]}" = "${pages[1]}" ] &&
          [ "${lines[0]}" -ge "${lines[1]}" ] && [ "${lines[0]}" -le "${lines[2]}" ] &&
          unchanged=yes ;;
    esac
    printf '%-6s %-9s %-7s %-11s %-10s %-7s %s\n' "$sig" "$screen" "${status:-none}" "$same" \
      "$([ "$alt" = 0 ] && echo left || echo ON)" "$([ "$cursor" = 1 ] && echo shown || echo hidden)" \
      "$([ "$unchanged" = yes ] && echo "unchanged${lines[0]:+, ${lines[0]} lines printed}" ||
        echo "$files")"
    detail="status ${status:-none}"
    check "$c: ends with a non-zero status" test -n "$status" -a "${status:-0}" != 0
    check_terminal_back "$c"
    detail="$files"
    check "$c: the food file unchanged, nothing else left" test "$unchanged" = yes
  done
done

# The other ending signals, as a table: each ends the program with its own status (128 and
# its number), the terminal given back.
for sig in "${others[@]}"; do start "other-$sig"; done
printf '%-7s %-7s %-11s %-10s %s\n' signal status "stty equal" "alt screen" cursor
senders=()
for sig in "${others[@]}"; do
  signal_at "other-$sig" foodfile "$sig"
done
wait "${senders[@]}"
for sig in "${others[@]}"; do
  c="other-$sig"
  ended "$c" || continue
  expected=$((128 + $(kill -l "$sig")))
  printf '%-7s %-7s %-11s %-10s %s\n' "$sig" "${status:-none}" "$same" \
    "$([ "$alt" = 0 ] && echo left || echo ON)" "$([ "$cursor" = 1 ] && echo shown || echo hidden)"
  detail="status ${status:-none}"
  check "$c: ends with status $expected" test "${status:-none}" = "$expected"
  check_terminal_back "$c"
done

# SIGHUP ignored by the shell that started the program: it goes on, and leaves on F10.
c=ignoredhup
if reach "$c" foodfile; then
  kill -s HUP "$(cat "$work/$c.pid")"
  sleep 0.5
  tm send-keys -t "$c" F10 && wait_for "$c" "EXIT THIS PROGRAM" 5 && tm send-keys -t "$c" Enter
  wait_for "$c" "ENDED" 5
  status="$(cat "$work/$c.status" 2>/dev/null)"
  echo "HUP ignored when started: status ${status:-none}"
  detail="$(pane "$c")"
  check "$c: the ignored HUP leaves the program running, F10 ends it with status 0" \
    test "${status:-none}" = 0
else
  detail="$(pane "$c")"
  check "$c: the FOODFILE screen was reached" false
fi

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

# The limit met: the printout's failure shown, the program goes on and leaves on F10.
c=sizelimit
if reach "$c" foodfile && tm send-keys -t "$c" F5 && wait_for "$c" "READY TO PRINTOUT" 5 &&
  tm send-keys -t "$c" Enter && wait_for "$c" "PAUSE BETWEEN PAGES" 5 &&
  tm send-keys -t "$c" N Enter && wait_for "$c" "PRINTOUT COULD NOT BE WRITTEN" 5; then
  check "$c: the failed printout is shown" true
  detail=""
  wait_for "$c" "$prompt" 5 && tm send-keys -t "$c" F10 && wait_for "$c" "EXIT THIS PROGRAM" 5 &&
    tm send-keys -t "$c" Enter
  wait_for "$c" "ENDED" 5
  status="$(cat "$work/$c.status" 2>/dev/null)"
  echo "file-size limit: status ${status:-none}, PRINTOUT.TXT $(cmp -s "$work/$c.old" \
    "$work/$c/PRINTOUT.TXT" && echo unchanged || echo changed)"
  detail="$(pane "$c")"
  check "$c: left with F10 afterwards, status 0" test "${status:-none}" = 0
  detail="$(cat "$work/$c.before" "$work/$c.after" 2>/dev/null)"
  check "$c: stty -g equal before and after" cmp -s "$work/$c.before" "$work/$c.after"
  check "$c: PRINTOUT.TXT unchanged" cmp -s "$work/$c.old" "$work/$c/PRINTOUT.TXT"
else
  check "$c: the printout's failure shown" false
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
