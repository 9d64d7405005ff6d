#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Kills and fails adding and deleting a food at every step, on a food file of 2,400 foods,
# and checks that the food file is never lost: after each run NUTRDB opens and holds, byte
# for byte, either the whole old content or the whole new one.
#
#   bash food_change_crash.sh <food_change_driver binary> [random runs, default 100]
#
# For each change (adding, deleting):
#  - a kill (SIGKILL from strace) at every write, fsync and rename the change makes;
#  - a kill at random system calls of the whole run, and a kill at a random instant;
#  - a full disk (ENOSPC) and an I/O error (EIO) at every write, fsync and rename: the
#    program must report the failure on row 24 with the alert and go on, the file unchanged.
#    A failure of the folder's flush, after the rename, is the one that is not reported:
#    the new file is in place by then.
# After every kill the next start must open the file, and the same change run again must
# give its usual result: a temporary file left behind confuses nothing; and the folder holds
# no file but NUTRDB and that temporary file, as the locks are on the folder and the file.
#  - the lock: the run is held at every write, fsync and rename in turn (strace delays the
#    call); meanwhile NUTRDB is locked, and so is the new file from the moment it exists.
set -uo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <food_change_driver binary> [random runs]" >&2
  exit 2
fi
command -v strace >/dev/null || { echo "strace is needed (scripts/ensure-deps --crash)" >&2; exit 2; }
driver="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
runs="${2:-100}"
work="$(mktemp -d "${TMPDIR:-/tmp}/nutrimap-crash.XXXXXX")"
trap 'rm -rf "$work"' EXIT

calls="write,fsync,rename,renameat,renameat2"
add_keys='Enter F2 "FOOD 1200 AND A HALF" Enter "100" Enter "1.5" Enter "12" Enter ".5" Enter "3" Enter Enter Down'
delete_keys='Enter F9 "FOOD 1200" Enter F3 Enter Down'

failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL $*" >&2
}

"$driver" make "$work/old" 2400

# run_in <folder> <keys> [strace options...]: the change in a folder, its exit status
run_in() {
  local folder="$1" keys="$2"
  shift 2
  if [ $# -gt 0 ]; then
    # A subshell, so that the shell's note of a killed command goes nowhere.
    (strace -f -qq -o /dev/null "$@" "$driver" run "$folder" "$keys"; exit $?) 2>/dev/null
  else
    "$driver" run "$folder" "$keys"
  fi
}

# The x86-64 numbers of the calls, as /proc/PID/syscall shows the one a process stops in.
declare -A number=([write]=1 [fsync]=74 [rename]=82 [renameat]=264 [renameat2]=316)

# held_at <tracer pid> <call number>: waits (up to 30 s) for strace's child to stop at the
# call, and prints the child's pid.
held_at() {
  local deadline=$((SECONDS + 30)) child state
  while [ "$SECONDS" -le "$deadline" ]; do
    child="$(cat "/proc/$1/task/$1/children" 2>/dev/null)"
    child="${child%% *}"
    if [ -n "$child" ]; then
      state="$(cut -d' ' -f3 "/proc/$child/stat" 2>/dev/null)"
      if [ "$state" = t ] && [ "$(cut -d' ' -f1 "/proc/$child/syscall" 2>/dev/null)" = "$2" ]; then
        echo "$child"
        return 0
      fi
    fi
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}

# locked <file>: another program holds the file's lock (a shared lock is refused).
locked() {
  flock -n -E 75 -s "$1" true
  [ $? -eq 75 ]
}

fresh() {  # fresh <folder> <content>: a folder holding only NUTRDB
  rm -rf "$1"
  mkdir -p "$1"
  cp "$2" "$1/NUTRDB"
}

for change in add delete; do
  keys="$add_keys"
  [ "$change" = delete ] && keys="$delete_keys"

  # The results of the change done once, and done again on its result.
  fresh "$work/ref" "$work/old"
  run_in "$work/ref" "$keys" || { fail "$change: the change does not run"; continue; }
  cp "$work/ref/NUTRDB" "$work/new.$change"
  cmp -s "$work/new.$change" "$work/old" && fail "$change: the change changed nothing"
  run_in "$work/ref" "$keys" || fail "$change: the change does not run twice"
  cp "$work/ref/NUTRDB" "$work/again.$change"

  # How many of each call the change makes, and every call of the whole run in order.
  fresh "$work/count" "$work/old"
  strace -f -qq -o "$work/trace.$change" -e trace=all "$driver" run "$work/count" "$keys"
  declare -A count=()
  for name in write fsync rename renameat renameat2; do
    count[$name]=$(grep -cE "^[0-9]+ +$name\(" "$work/trace.$change")
  done
  mapfile -t all_calls < <(sed -nE 's/^[0-9]+ +([a-z0-9_]+)\(.*/\1/p' "$work/trace.$change")

  kept_old=0
  kept_new=0
  # checked <what>: after a kill, the file is old or new, opens, and the change runs again.
  checked() {
    local what="$1" file="$work/run/NUTRDB"
    if cmp -s "$file" "$work/old"; then
      kept_old=$((kept_old + 1))
      expect="$work/new.$change"
    elif cmp -s "$file" "$work/new.$change"; then
      kept_new=$((kept_new + 1))
      expect="$work/again.$change"
    else
      fail "$change, $what: NUTRDB is neither the old nor the new content"
      return
    fi
    "$driver" open "$file" || fail "$change, $what: NUTRDB does not open"
    run_in "$work/run" "$keys" || fail "$change, $what: the next change does not run"
    cmp -s "$file" "$expect" || fail "$change, $what: the next change gives another result"
    [ -e "$work/run/.NUTRDB.new" ] && fail "$change, $what: the temporary file stays"
    local files
    files="$(cd "$work/run" && ls -A | tr '\n' ' ')"
    [ "$files" = "NUTRDB " ] || fail "$change, $what: the folder holds $files"
  }

  kills=0
  for name in write fsync renameat renameat2 rename; do
    for ((n = 1; n <= ${count[$name]}; n++)); do
      fresh "$work/run" "$work/old"
      run_in "$work/run" "$keys" -e "inject=$name:signal=KILL:when=$n"
      checked "kill at $name #$n"
      kills=$((kills + 1))
    done
  done

  # The lock at every write, fsync and rename, the run held there a second.
  lock_checks=0
  for name in write fsync renameat renameat2 rename; do
    for ((n = 1; n <= ${count[$name]}; n++)); do
      what="$change, held at $name #$n"
      fresh "$work/run" "$work/old"
      strace -f -qq -o /dev/null -e "inject=$name:delay_enter=1000000:when=$n" \
        "$driver" run "$work/run" "$keys" 2>/dev/null &
      tracer=$!
      if held_at "$tracer" "${number[$name]}" >/dev/null; then
        locked "$work/run/NUTRDB" || fail "$what: NUTRDB is not locked"
        if [ -e "$work/run/.NUTRDB.new" ]; then
          locked "$work/run/.NUTRDB.new" || fail "$what: the new file is not locked"
        fi
        files="$(cd "$work/run" && ls -A | tr '\n' ' ')"
        case "$files" in
          "NUTRDB " | ".NUTRDB.new NUTRDB ") ;;
          *) fail "$what: the folder holds $files" ;;
        esac
        lock_checks=$((lock_checks + 1))
      else
        fail "$what: the run was never seen at the call"
      fi
      wait "$tracer" || fail "$what: the run failed"
      cmp -s "$work/run/NUTRDB" "$work/new.$change" || fail "$what: the run gave another result"
    done
  done

  random_calls=0
  for ((r = 0; r < runs; r++)); do
    i=$((RANDOM * 32768 + RANDOM))
    i=$((i % ${#all_calls[@]}))
    name="${all_calls[$i]}"
    nth=0
    for ((j = 0; j <= i; j++)); do [ "${all_calls[$j]}" = "$name" ] && nth=$((nth + 1)); done
    fresh "$work/run" "$work/old"
    run_in "$work/run" "$keys" -e "inject=$name:signal=KILL:when=$nth"
    checked "kill at call $((i + 1)) ($name #$nth)"
    random_calls=$((random_calls + 1))
  done

  random_instants=0
  instants_hit=0
  for ((r = 0; r < runs; r++)); do
    fresh "$work/run" "$work/old"
    delay="0.$(printf '%06d' $((RANDOM % 6000)))"
    # Waited for, so the killed program has let go of the food file before the check.
    (
      "$driver" run "$work/run" "$keys" &
      pid=$!
      sleep "$delay"
      kill -KILL "$pid" 2>/dev/null
      wait "$pid"
    ) 2>/dev/null
    [ $? -eq 137 ] && instants_hit=$((instants_hit + 1))
    checked "kill after ${delay}s"
    random_instants=$((random_instants + 1))
  done

  declare -A reported=() done_anyway=()
  for error in ENOSPC EIO; do
    reported[$error]=0
    done_anyway[$error]=0
    for name in write fsync renameat renameat2 rename; do
      for ((n = 1; n <= ${count[$name]}; n++)); do
        fresh "$work/run" "$work/old"
        run_in "$work/run" "$keys" -e "inject=$name:error=$error:when=$n"
        status=$?
        what="$change, $error at $name #$n"
        if [ "$status" -eq 3 ]; then
          cmp -s "$work/run/NUTRDB" "$work/old" || fail "$what: reported, but NUTRDB changed"
          [ -e "$work/run/.NUTRDB.new" ] && fail "$what: the temporary file stays"
          reported[$error]=$((${reported[$error]} + 1))
        elif [ "$status" -eq 0 ] && [ "$name" = fsync ] && [ "$n" -eq "${count[fsync]}" ]; then
          cmp -s "$work/run/NUTRDB" "$work/new.$change" || fail "$what: NUTRDB is not the new content"
          done_anyway[$error]=$((${done_anyway[$error]} + 1))
        else
          fail "$what: exit status $status, the failure was not reported as it should be"
        fi
      done
    done
  done

  echo "$change: calls write ${count[write]}, fsync ${count[fsync]}, rename $((count[rename] + count[renameat] + count[renameat2])); all calls ${#all_calls[@]}"
  echo "$change: the lock held at each write/fsync/rename $lock_checks"
  echo "$change: kills at each write/fsync/rename $kills, at random calls $random_calls, at random instants $random_instants ($instants_hit before the run ended); old kept $kept_old, new kept $kept_new"
  for error in ENOSPC EIO; do
    echo "$change: $error reported and file unchanged ${reported[$error]}, folder flush failed after the rename (new file in place) ${done_anyway[$error]}"
  done
  unset count reported done_anyway
done

if [ "$failures" -eq 0 ]; then
  echo "crash test: no food file lost"
else
  echo "crash test: $failures failures" >&2
fi
[ "$failures" -eq 0 ]
