#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# One food file is one program's, whatever its names, and a read-only folder can be used, in
# real terminals (tmux panes of 80 x 25):
# - two folders holding one food file by a hard link: a program in the first runs, one in the
#   second is refused with its reason and status 1, as is one in a bind mount of the first
#   folder, and the first refuses to add a food,
#   saying why, rather than part the two names; neither folder gains a file;
# - as a user who may not write there (nobody), a folder of mode 555 holding a food file of
#   mode 444: the FOODFILE screen, a search, a food put in the diet, F2 refused on row 24 in
#   the prompt's colours, the DIETFILE screen with the diet; the food file unchanged and no
#   file created;
# - refused starts (TERM=dumb, an unknown TERM, no food file) leave their folder as it was.
#
#   bash locks_e2e.sh <nutrimap binary> <bundled NUTRDB>
set -uo pipefail
source "$(dirname "$0")/e2e_lib.sh"

e2e_binary "<nutrimap binary> <bundled NUTRDB>" "$@"
e2e_work locks-e2e
foods="$2"
prompt=" SELECT FOOD FROM FOODFILE WITH CURSOR KEYS THEN PRESS RETURN"
q() { printf '%q' "$1"; }
listing() { (cd "$1" && ls -A | tr '\n' ' '); }
# leave <session>: F10, yes, and the program's status 0.
leave() {
  tm send-keys -t "$1" F10
  check "$1: the exit question" wait_for "$1" "EXIT THIS PROGRAM" 5
  tm send-keys -t "$1" Enter
  check "$1: the program leaves" wait_for "$1" "STATUS 0" 10
}
# start <session> <folder> [prefix]: the program in the folder, its status shown after it.
start() {
  tm new-session -d -x 80 -y 25 -s "$1" \
    "cd $(q "$2") && LANG=C.UTF-8 TERM=tmux-256color ${3:-} $(q "$bin"); echo \"STATUS \$?\"; sleep 60"
}

# --- one food file, two folders, a hard link ---
mkdir "$work/a" "$work/b"
cp "$foods" "$work/a/NUTRDB"
ln "$work/a/NUTRDB" "$work/b/NUTRDB"
start first "$work/a"
check "the program in the first folder starts" wait_for first "DO YOU HAVE A COLOUR DISPLAY" 15
tm send-keys -t first Enter
check "and shows its foods" wait_for first "$prompt" 10
start second "$work/b"
check "the program in the second folder is refused" \
  wait_for second "nutrimap: another NUTRIMAP is already using the food file" 10
check "with status 1" wait_for second "STATUS 1" 5
# The first folder again through a bind mount, in a mount namespace of its own (root only).
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
  mkdir "$work/bound"
  printf "mount --bind '%s' '%s' && cd '%s' && TERM=tmux-256color '%s'\n" \
    "$work/a" "$work/bound" "$work/bound" "$bin" >"$work/bound.sh"
  tm new-session -d -x 80 -y 25 -s bound "unshare -m sh $(q "$work/bound.sh"); echo \"STATUS \$?\"; sleep 60"
  check "through a bind mount of the first folder a program is refused" \
    wait_for bound "nutrimap: another NUTRIMAP is already running in this folder" 10
  check "bound: with status 1" wait_for bound "STATUS 1" 5
else
  echo "skip the bind mount (it needs root and mount namespaces)"
fi
tm send-keys -t first F2
check "adding a food is refused at once, saying why" \
  wait_for first "THE FOODFILE HAS MORE THAN ONE NAME (A HARD LINK)" 5
row24="$(tm capture-pane -p -e -t first | sed -n 24p)"
detail="$row24"
check "in the prompt's colours (black on brown)" grep -qE $'\e\\[(30;)?43m|\e\\[43;30m|\e\\[30m\e\\[43m' <<<"$row24"
sleep 2  # the alert's beeps; keys typed meanwhile are dropped
leave first
check "both names still hold the one food file" test "$work/a/NUTRDB" -ef "$work/b/NUTRDB"
check "which is unchanged" cmp -s "$foods" "$work/b/NUTRDB"
detail="$(listing "$work/a") / $(listing "$work/b")"
check "and neither folder gained a file" \
  test "$(listing "$work/a")$(listing "$work/b")" = "NUTRDB NUTRDB "

# --- a read-only folder, as a user who may not write there ---
mkdir "$work/ro"
cp "$foods" "$work/ro/NUTRDB"
chmod 444 "$work/ro/NUTRDB"
chmod 555 "$work/ro"
chmod 755 "$work"
user=""
[ "$(id -u)" -eq 0 ] && user="setpriv --reuid=65534 --regid=65534 --clear-groups"
start ro "$work/ro" "$user"
check "read-only: the program starts" wait_for ro "DO YOU HAVE A COLOUR DISPLAY" 15
tm send-keys -t ro Enter
check "read-only: the FOODFILE screen" wait_for ro "$prompt" 10
tm send-keys -t ro F9
check "read-only: the search asks" wait_for ro "ENTER SEARCH KEY" 5
tm send-keys -t ro "BREAD" Enter
check "read-only: the search finds" wait_for ro "BREAD" 5
tm send-keys -t ro Enter
sleep 0.3
tm send-keys -t ro 2 Enter
tm send-keys -t ro F2
check "read-only: F2 is refused with the reason" wait_for ro "THE FOODFILE IS READ-ONLY" 5
# The reason stands while the alert sounds (1.5 s), then row 24 is cleared.
row24="$(tm capture-pane -p -e -t ro | sed -n 24p)"
detail="$row24"
check "read-only: in the prompt's colours" grep -qE $'\e\\[(30;)?43m|\e\\[43;30m|\e\\[30m\e\\[43m' <<<"$row24"
sleep 2
detail="$(pane ro | sed -n 24p)"
check "read-only: row 24 is clear after the alert" test -z "$(pane ro | sed -n 24p | tr -d ' ')"
tm send-keys -t ro F4
check "read-only: the DIETFILE screen" wait_for ro "DIETFILE" 5
detail="$(pane ro)"
check "read-only: holds the food, twice" grep -qE '^ +2 +BREAD' <<<"$(pane ro | sed -n 2p)"
leave ro
check "read-only: the food file is unchanged" cmp -s "$foods" "$work/ro/NUTRDB"
detail="$(listing "$work/ro")"
check "read-only: no file was created" test "$(listing "$work/ro")" = "NUTRDB "
chmod 755 "$work/ro"

# --- refused starts ---
for c in dumb unknown nofood; do
  mkdir "$work/$c"
  [ "$c" = nofood ] || cp "$foods" "$work/$c/NUTRDB"
  before="$(listing "$work/$c")"
  case "$c" in
    dumb) term=dumb ;;
    unknown) term=no-such-terminal ;;
    nofood) term=tmux-256color ;;
  esac
  tm new-session -d -x 80 -y 25 -s "$c" \
    "cd $(q "$work/$c") && TERM=$term $(q "$bin") </dev/tty; echo \"STATUS \$?\"; sleep 60"
  [ "$c" = nofood ] && wait_for "$c" "DO YOU HAVE A COLOUR DISPLAY" 15 && tm send-keys -t "$c" Enter
  check "$c: the start is refused" wait_for "$c" "STATUS 1" 15
  detail="before: $before after: $(listing "$work/$c")"
  check "$c: the folder is as it was" test "$(listing "$work/$c")" = "$before"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
