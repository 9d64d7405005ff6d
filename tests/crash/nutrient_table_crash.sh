#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Kills nutrimap-kit usda, recipe and portion at every write, flush and rename they make, and
# at random instants, while they write a food file and its nutrient table (the table first,
# then the food file), and checks after each kill that every food of the food file has its
# right row or none: the food file is the old one or the new one, and no food has a row of
# another food of its name (nutrient_rows_check.py). After a kill that left the old food
# file, the same command run again must give the new files byte for byte.
#
#   bash nutrient_table_crash.sh <nutrimap-kit> <bundled NUTRDB> <usda-sr28.table> [random runs]
#
# The cases: usda --force (over the table's dairy and fruit) over a food file imported from
# CSV with a food of a bundled food's name but other values and nutrients, so that its new row must wait for the new food file;
# recipe of three bundled foods, adding a food and its row; portion of a bundled food at 40 g.
set -uo pipefail

if [ $# -lt 3 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <nutrimap-kit> <bundled NUTRDB> <usda-sr28.table> [random runs]" >&2
  exit 2
fi
command -v strace >/dev/null || { echo "strace is needed (scripts/ensure-deps --crash)" >&2; exit 2; }
kit="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
bundled="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
usda_table="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
runs="${4:-10}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/nutrimap-nutrients.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# usda over the dairy and fruit of the table alone: the same work in a tenth of the time.
{ head -n 1 "$usda_table" && grep -E '^~0[19]' "$usda_table"; } >"$work/usda.table"
usda_table="$work/usda.table"

failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL $*" >&2
}

apple='APPLES, RAW, W/ SKN (1 MEDIUM, 182G)'
setup() {  # setup <case> <folder>: the state before the command
  rm -rf "$2"
  mkdir -p "$2"
  case "$1" in
    usda)
      printf 'description,kcal,fibre,carbohydrate,fat,protein,sodium_mg,iron_mg\n"%s",99,1,1,1,1,999,9\nOLD FOOD,1,1,1,1,1,5,1\n' \
        "$apple" >"$2/in.csv"
      "$kit" import "$2/NUTRDB" "$2/in.csv" >/dev/null && rm "$2/in.csv"
      ;;
    recipe | portion)
      cp "$bundled" "$2/NUTRDB"
      cp "$bundled.nutrients" "$2/NUTRDB.nutrients"
      printf '2,"%s"\n1,"MILK, WHL, 3.25%% MILKFAT, W/ ADDED VIT D (1 CUP, 244G)"\n2,"BROCCOLI, RAW (1 SPEAR, 31G)"\n' \
        "$apple" >"$2/DISH.csv"
      ;;
  esac
}
run() {  # run <case> [command prefix...]: the command in the current folder
  local c="$1"
  shift
  case "$c" in
    usda) "$@" "$kit" usda NUTRDB --table "$usda_table" --force ;;
    recipe) "$@" "$kit" recipe NUTRDB DISH.csv --servings 4 --name "DISH (1 BOWL, 300G)" ;;
    portion) "$@" "$kit" portion NUTRDB "CHEESE, CHEDDAR (1 SLICE, 28G)" 40 ;;
  esac
}

# judge <label> <folder> <case>: the rows are right; a kill that left the old file is mended
# by running the command again.
judge() {
  local state
  state="$(python3 "$here/nutrient_rows_check.py" "$2" "$work/$3-old" "$work/$3-new")" ||
    { fail "$1"; return; }
  if [ "$state" = old ]; then
    (cd "$2" && run "$3" >/dev/null 2>&1) || { fail "$1: the command does not run again"; return; }
    cmp -s "$2/NUTRDB" "$work/$3-new/NUTRDB" && cmp -s "$2/NUTRDB.nutrients" "$work/$3-new/NUTRDB.nutrients" ||
      fail "$1: run again, the command does not give the new files"
  fi
  echo "$state"
}

printf '%-8s %-7s %6s %6s %6s\n' case call calls "old" "new"
for c in usda recipe portion; do
  setup "$c" "$work/$c-old"
  setup "$c" "$work/$c-new"
  started=$(date +%s%N)
  (cd "$work/$c-new" && run "$c" >/dev/null 2>&1)
  # Random kills land anywhere in a run as long as one without strace.
  span_ms=$((($(date +%s%N) - started) / 1000000 + 1))
  setup "$c" "$work/$c-new"
  (cd "$work/$c-new" && run "$c" strace -f -qq -o "$work/$c.trace" \
    -e trace=write,fsync,fdatasync,rename,renameat,renameat2 >/dev/null) ||
    { fail "$c: the command does not run"; continue; }
  cmp -s "$work/$c-old/NUTRDB.nutrients" "$work/$c-new/NUTRDB.nutrients" &&
    fail "$c: the command changed no row"
  for call in write fsync rename; do
    case "$call" in
      write) pattern='^[0-9]* *write(' syscalls=write ;;
      fsync) pattern='^[0-9]* *f\(data\)\?sync(' syscalls=fsync,fdatasync ;;
      rename) pattern='^[0-9]* *rename' syscalls=rename,renameat,renameat2 ;;
    esac
    calls=$(grep -c "$pattern" "$work/$c.trace")
    old=0
    new=0
    for ((n = 1; n <= calls; ++n)); do
      dir="$work/$c-$call-$n"
      setup "$c" "$dir"
      { (cd "$dir" && run "$c" strace -f -qq -o /dev/null -e inject="$syscalls":signal=SIGKILL:when="$n" \
        >/dev/null 2>&1); } 2>/dev/null
      case "$(judge "$c: kill at $call $n" "$dir" "$c")" in
        old) old=$((old + 1)) ;;
        new) new=$((new + 1)) ;;
      esac
      rm -rf "$dir"
    done
    printf '%-8s %-7s %6d %6d %6d\n' "$c" "$call" "$calls" "$old" "$new"
  done
  old=0
  new=0
  for ((r = 1; r <= runs; ++r)); do
    dir="$work/$c-random-$r"
    setup "$c" "$dir"
    (cd "$dir" && run "$c" exec >/dev/null 2>&1) &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay = (RANDOM * 32768 + RANDOM) % span_ms, delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    case "$(judge "$c: random kill $r" "$dir" "$c")" in
      old) old=$((old + 1)) ;;
      new) new=$((new + 1)) ;;
    esac
    rm -rf "$dir"
  done
  printf '%-8s %-7s %6d %6d %6d\n' "$c" random "$runs" "$old" "$new"
done
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
