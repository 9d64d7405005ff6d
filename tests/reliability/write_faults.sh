#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Write faults and kills for the writes of whole files: nutrimap-kit's imported food file and
# CSV export, and the program's diet save; and for the two printouts, which append to
# PRINTOUT.TXT. Each case is a command that changes one file from an old content to a new
# one. Under strace each write, flush and rename the command makes is in turn failed with a
# full disk (ENOSPC), failed with an I/O error (EIO), and answered with SIGKILL; then the
# command is killed at random instants. After every run a whole file must hold its old or
# its new content byte for byte; PRINTOUT.TXT must hold its old content followed by whole
# lines of the printout, from its first line on (never a torn line), and nothing else in the
# folder may change. After an error the command must say so (a non-zero status; the tool
# also gives a reason on stderr, the program on its screen; a printout's failure is shown
# with the alert and the program goes on and is left with F10) and leave no temporary file;
# after a kill, the next run must not be confused by what was left, and the food file must
# still open. A failed flush must never be followed by the rename. A printout also runs under
# a file-size limit in the middle of each of its lines (prlimit), which cuts that line's
# write short: the part of it that went out must be taken back. Prints the counts. (Adding
# and deleting a food are in tests/crash/.)
#
#   bash write_faults.sh [--short] <nutrimap-kit> <food_change_driver>
#
# --short keeps every fault at every call but only 20 random kills a case (CI), and fails
# only every 8th line of the food list printout; the full run makes 100 and fails every line.
# The driver's "open" opens a food file as the program does (0 when it opens).
set -uo pipefail

random_runs=100
print_stride=1
if [ "${1:-}" = "--short" ]; then
  random_runs=20
  print_stride=8
  shift
fi
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: $0 [--short] <nutrimap-kit> <food_change_driver>" >&2
  exit 2
fi
command -v strace >/dev/null || { echo "strace is needed for this test" >&2; exit 2; }
kit="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
driver="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
work="$(mktemp -d "${TMPDIR:-/tmp}/nutrimap-faults.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# A pipe nothing is ever written to: a read from it that times out waits without starting
# a process, so a kill lands when it was meant to.
mkfifo "$work/never"
exec {never}<>"$work/never"

failed=0
runs=0
bad_runs=0
fail() {
  failed=$((failed + 1))
  echo "FAIL $*" >&2
}

# A food list as CSV of n foods, in the order the converter must sort.
csv() {
  echo "Description,kcal,fibre,carbohydrate,fat,protein"
  for ((i = $1; i >= 1; --i)); do printf 'FOOD %05d,%d,1.5,12,.5,3\n' "$i" $((i % 1000)); done
}

# --- the cases: a folder holding the old state, the command, the file it writes ---
# import-new: a new food file of 2,499 foods where none was; import-replace: an old food file
# of 3 foods replaced by one of 2,499 (--force); export-new and export-replace: the 2,499 foods
# written out as CSV where no CSV was, and over an old one (--force); diet-save: a diet of
# one line named LUNCH and saved with F6 over an old LUNCH.DIE, through the whole program on
# the scripted front end (the crash test's driver), and diet-save-sparse: the same over an
# old LUNCH.DIE of 16 MB that is mostly a hole, which the save keeps a hole; food-print: F5 on the FOODFILE screen of
# 120 foods, three pages without pauses, and diet-print: F5 on the DIETFILE screen with the
# saved LUNCH loaded, each then left with F10, appending to an earlier printout.
make_case() {  # make_case <case> <folder>
  mkdir -p "$2"
  case "$1" in
    *-print)
      csv 120 >"$2/in.csv" && "$kit" import "$2/NUTRDB" "$2/in.csv" >/dev/null 2>&1 &&
        "$driver" run "$2" 'Enter Enter "2" Enter F4 F8 "LUNCH" Enter F6 Enter' &&
        printf 'AN EARLIER PRINTOUT\n\n' >"$2/PRINTOUT.TXT" || return 1
      local keys='Enter F5 Enter N Enter F10 Enter' declined='Enter F5 N Enter F10 Enter'
      if [ "$1" = diet-print ]; then
        keys='Enter F4 F8 "LUNCH" Enter F7 Enter F5 Enter F10 Enter'
        declined='Enter F4 F8 "LUNCH" Enter F7 Enter F5 N Enter F10 Enter'
      fi
      printf 'exec %q run . %q\n' "$driver" "$keys" >"$2/print.sh"
      # The same run with the printout declined, to time the rest of it.
      printf 'exec %q run . %q\n' "$driver" "$declined" >"$2/noprint.sh"
      return 0
      ;;
  esac
  csv 2499 >"$2/in.csv"
  case "$1" in
    import-replace) csv 3 >"$2/old.csv" && "$kit" import "$2/NUTRDB" "$2/old.csv" >/dev/null ;;
    export-*) "$kit" import "$2/NUTRDB" "$2/in.csv" >/dev/null 2>&1 ;;
  esac
  [ "$1" = export-replace ] && csv 3 >"$2/foods.csv"
  if [[ "$1" = diet-save* ]]; then
    "$kit" import "$2/NUTRDB" "$2/in.csv" >/dev/null 2>&1
    printf 'OLD DIET' >"$2/LUNCH.DIE"
    if [ "$1" = diet-save-sparse ]; then
      truncate -s 16M "$2/LUNCH.DIE"
      printf 'AN ISLAND OF DATA' | dd of="$2/LUNCH.DIE" bs=1 seek=8388608 conv=notrunc status=none
    fi
    printf 'exec %q run . %q\n' "$driver" 'Enter Enter "2" Enter F4 F8 "LUNCH" Enter F6 Enter' >"$2/save.sh"
  fi
  return 0
}
setup() {  # setup <case> <folder>: a fresh copy of the case's old state
  [ -d "$work/$1-template" ] || make_case "$1" "$work/$1-template"
  cp -a "$work/$1-template" "$2"
}
command_of() {  # command_of <case>
  case "$1" in
    import-new) echo "$kit import NUTRDB in.csv" ;;
    import-replace) echo "$kit import --force NUTRDB in.csv" ;;
    export-new) echo "$kit export NUTRDB foods.csv" ;;
    export-replace) echo "$kit export --force NUTRDB foods.csv" ;;
    diet-save*) echo "bash save.sh" ;;
    *-print) echo "bash print.sh" ;;
  esac
}
# The same change made again over whatever a run left.
again_of() {
  case "$1" in
    import-*) echo "$kit import --force NUTRDB in.csv" ;;
    export-*) echo "$kit export --force NUTRDB foods.csv" ;;
    diet-save*) echo "bash save.sh" ;;
    *-print) echo "bash print.sh" ;;
  esac
}
target_of() {
  case "$1" in
    import-*) echo NUTRDB ;;
    export-*) echo foods.csv ;;
    diet-save*) echo LUNCH.DIE ;;
    *-print) echo PRINTOUT.TXT ;;
  esac
}
cases=(import-new import-replace export-new export-replace diet-save diet-save-sparse food-print
  diet-print)

hash_of() { [ -e "$1" ] && sha256sum <"$1" | cut -d' ' -f1 || echo absent; }
temporaries() { find "$1" -maxdepth 1 -name '.*.new' | wc -l; }
size_of() { stat -c %s "$1"; }
elapsed_us() {  # elapsed_us <folder> <command>: the command's time there, the mean of five
  local start
  start=$(date +%s%N)
  for _ in 1 2 3 4 5; do (cd "$1" && $2 >/dev/null 2>&1); done
  echo $((($(date +%s%N) - start) / 5000))
}
# The folder's files but the target and what a run itself leaves, each with its hash.
others() {  # others <folder> <target>
  local f
  for f in $(cd "$1" && ls -A | sort); do
    case "$f" in "$2" | err | trace) continue ;; esac
    echo "$f $(hash_of "$1/$f")"
  done
}
# What a run left of the printout: "old" (nothing of it), "new" (all of it), "part" (whole
# lines from its start), or "torn". $work/$c.new holds the old content and the whole
# printout, $old_size the old content's length.
printed_part() {  # printed_part <file>
  local size
  size="$(size_of "$1")"
  if [ "$size" -lt "$old_size" ] || ! cmp -s -n "$size" "$1" "$work/$c.new"; then
    echo torn
  elif [ "$size" -eq "$old_size" ]; then
    echo old
  elif [ "$size" -eq "$(size_of "$work/$c.new")" ]; then
    echo new
  elif [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ]; then
    echo part
  else
    echo torn
  fi
}

# Checks a folder after a run: the file old or new, and what an error or a kill must leave.
judge() {  # judge <label> <folder> <old hash> <new hash> <status> <kind: error|kill>
  local label="$1" dir="$2" old="$3" new="$4" status="$5" kind="$6" now before=$failed
  runs=$((runs + 1))
  judged "$@"
  [ "$failed" -eq "$before" ] || bad_runs=$((bad_runs + 1))
}
judged() {
  local label="$1" dir="$2" old="$3" new="$4" status="$5" kind="$6" now
  local target left=""
  target="$(target_of "$c")"
  now="$(hash_of "$dir/$target")"
  if [ "$target" = PRINTOUT.TXT ]; then
    left="$(printed_part "$dir/$target")"
    if [ "$left" = torn ]; then
      fail "$label: $target is not its old content and whole lines"
      return
    fi
    [ "$(others "$dir" "$target")" = "$others_before" ] || fail "$label: another file changed"
    # The printout's failure shown with the alert, then F10 took the program out.
    [ "$kind" != error ] || [ "$left" = new ] || [ "$status" -eq 3 ] ||
      fail "$label: status $status after an error, not the failure shown and the program left"
    cp "$dir/$target" "$dir/left"
  elif [ "$now" != "$old" ] && [ "$now" != "$new" ]; then
    fail "$label: $target is neither old nor new"
    return
  fi
  if [ "$kind" = error ]; then
    # The fault may have hit only the report on standard output, after the file was done.
    [ "$status" -ne 0 ] || [ "$now" = "$new" ] || fail "$label: an error reported as success"
    # The program tells its failure on the screen (the driver's status), the tool on stderr.
    [ "$status" -eq 0 ] || [[ "$c" = diet-save* ]] || [ "$target" = PRINTOUT.TXT ] ||
      [ -s "$dir/err" ] ||
      fail "$label: an error without a reason"
    [ "$(temporaries "$dir")" -eq 0 ] || fail "$label: a temporary file left after an error"
  fi
  # What a kill left must not confuse the next run, which must make the new file.
  (cd "$dir" && $(again_of "$c") >/dev/null 2>&1) ||
    fail "$label: the next run failed after what this one left"
  if [ -n "$left" ]; then
    # The next printout follows what this one left, whole.
    cmp -s "$dir/$target" <(cat "$dir/left" - <"$work/$c.printed") ||
      fail "$label: the next printout did not follow what this one left"
  else
    [ "$(hash_of "$dir/$target")" = "$new" ] || fail "$label: the next run did not make the new file"
  fi
  "$driver" open "$dir/NUTRDB" || fail "$label: the food file does not open afterwards"
}

printf '%-17s %-8s %6s %7s %7s %7s\n' case call calls ENOSPC EIO SIGKILL
total_faults=0
total_kills=0
for c in "${cases[@]}"; do
  ref="$work/$c-ref"
  setup "$c" "$ref"
  target="$(target_of "$c")"
  old="$(hash_of "$ref/$target")"
  (cd "$ref" && strace -f -qq -o "$ref/trace" -e trace=write,fsync,fdatasync,rename,renameat,renameat2 \
    $(command_of "$c") >/dev/null 2>&1) || {
    fail "$c: the run without faults failed"
    bad_runs=$((bad_runs + 1))
  }
  new="$(hash_of "$ref/$target")"
  [ "$new" != "$old" ] || fail "$c: the run without faults changed nothing"
  # The hole of the old tail stays a hole: the new file takes a few blocks, not 16 MB.
  [ "$c" != diet-save-sparse ] || [ $(($(stat -c '%b * %B' "$ref/$target"))) -lt 1048576 ] ||
    fail "$c: the save wrote the hole of the old file as data"
  if [ "$target" = PRINTOUT.TXT ]; then
    old_size="$(size_of "$work/$c-template/$target")"
    cp "$ref/$target" "$work/$c.new"
    tail -c +$((old_size + 1)) "$ref/$target" >"$work/$c.printed"
    others_before="$(others "$work/$c-template" "$target")"
  fi
  for call in write fsync rename; do
    case "$call" in
      write) pattern='^[0-9]* *write(' ;;
      fsync) pattern='^[0-9]* *f\(data\)\?sync(' ;;
      rename) pattern='^[0-9]* *rename' ;;
    esac
    calls=$(grep -c "$pattern" "$ref/trace")
    syscalls="$call"
    [ "$call" = fsync ] && syscalls="fsync,fdatasync"
    [ "$call" = rename ] && syscalls="rename,renameat,renameat2"
    counts=()
    for fault in ENOSPC EIO SIGKILL; do
      made=0
      for ((n = 1; n <= calls; ++n)); do
        # The short form fails the food list printout at a line of every page, not at each.
        [ "$c" != food-print ] || [ $((n % print_stride)) -eq 1 ] || [ "$print_stride" -eq 1 ] ||
          continue
        dir="$work/$c-$call-$fault-$n"
        setup "$c" "$dir"
        if [ "$fault" = SIGKILL ]; then action="signal=SIGKILL"; kind=kill; else action="error=$fault"; kind=error; fi
        { (cd "$dir" && exec strace -f -qq -o "$dir/trace" \
          -e trace=fsync,fdatasync,rename,renameat,renameat2,write \
          -e inject="$syscalls":"$action":when="$n" $(command_of "$c") >/dev/null 2>"$dir/err"); } \
          2>/dev/null
        status=$?
        if [ "$call" = fsync ] && [ "$kind" = error ] &&
          sed -n '/f\(data\)\?sync(.*INJECTED/,$p' "$dir/trace" | grep -q 'rename'; then
          fail "$c: fsync $n failed with $fault and the rename followed"
        fi
        judge "$c: $call $n $fault" "$dir" "$old" "$new" "$status" "$kind"
        rm -rf "$dir"
        made=$((made + 1))
      done
      counts+=("$made")
      if [ "$fault" = SIGKILL ]; then total_kills=$((total_kills + made)); else total_faults=$((total_faults + made)); fi
    done
    printf '%-17s %-8s %6d %7d %7d %7d\n' "$c" "$call" "$calls" "${counts[@]}"
  done

  # A printout under a file-size limit (prlimit) in the middle of each of its lines in turn:
  # the write of that line takes the part below the limit, and the line counts as failed
  # (SIGXFSZ ignored, so the write is cut short as on a disk that fills up). The part must
  # be taken back.
  if [ "$target" = PRINTOUT.TXT ]; then
    limits=0
    n=0
    while read -r start length; do
      n=$((n + 1))
      [ "$c" != food-print ] || [ $((n % print_stride)) -eq 1 ] || [ "$print_stride" -eq 1 ] ||
        continue
      limit=$((old_size + start + length / 2))
      dir="$work/$c-limit-$n"
      setup "$c" "$dir"
      (cd "$dir" && trap '' XFSZ &&
        exec prlimit --fsize="$limit" $(command_of "$c") >/dev/null 2>"$dir/err")
      status=$?
      judge "$c: a file-size limit in line $n" "$dir" "$old" "$new" "$status" error
      rm -rf "$dir"
      limits=$((limits + 1))
    done < <(LC_ALL=C awk '{ print at, length($0) + 1; at += length($0) + 1 }' at=0 \
      "$work/$c.printed")
    total_faults=$((total_faults + limits))
    echo "$c: a file-size limit in the middle of $limits lines"
  fi

  # SIGKILL at random instants: the delay spread over about twice the run's length. Most of
  # a printout's run is start-up and leaving, so there the delays start at a third of the
  # time of the same run without the printout and spread over the rest of the run's time
  # (measured, it includes the wait for the ending, so the printout falls well within).
  lead=0
  span=$(($(elapsed_us "$ref" "$(again_of "$c")") * 2 + 1))
  if [ "$target" = PRINTOUT.TXT ]; then
    lead=$(($(elapsed_us "$ref" "bash noprint.sh") / 3))
    span=$(((span - 1) / 2 - lead))
    span=$((span < 1000 ? 1000 : span))
  fi
  kept_old=0
  got_new=0
  in_part=0
  for ((r = 1; r <= random_runs; ++r)); do
    dir="$work/$c-random-$r"
    setup "$c" "$dir"
    (cd "$dir" && exec $(command_of "$c") >/dev/null 2>&1) &
    pid=$!
    delay=$((lead + (RANDOM * 32768 + RANDOM) % span))
    read -r -t "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))" -u "$never"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    now="$(hash_of "$dir/$target")"
    if [ "$now" = "$new" ]; then
      got_new=$((got_new + 1))
    elif [ "$now" = "$old" ]; then
      kept_old=$((kept_old + 1))
    else
      in_part=$((in_part + 1))
    fi
    judge "$c: random kill $r" "$dir" "$old" "$new" 0 kill
    rm -rf "$dir"
  done
  total_kills=$((total_kills + random_runs))
  echo "$c: $random_runs kills at random instants: $kept_old left the old file, $got_new the new$(
    [ "$target" != PRINTOUT.TXT ] || echo ", $in_part whole lines of the printout")"
done

echo "faults: $total_faults, kills: $total_kills"
echo "$((runs - bad_runs)) passed, $bad_runs failed"
[ "$failed" -eq 0 ]
