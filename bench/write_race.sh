#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Figures for the writers' race with a name changed under them: for each nutrimap-kit writer,
# TRIES runs while another process keeps replacing the output's name, alternately with a
# symbolic link to NUTRDB and with a regular file (the two names exchanged in one step), and
# how many of those runs replaced NUTRDB. The import runs beside a held lock on NUTRDB, as beside a
# running NUTRIMAP.
# usage: bench/write_race.sh [NUTRIMAP-KIT [TRIES]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
kit="${1:-$here/build/debug/nutrimap-kit}"
tries="${2:-100}"
work="$(mktemp -d)"
trap 'for p in "${racer:-}" "${holder:-}"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
cd "$work"

python3 - <<'EOF'
# A food file of 200 foods, a diet and a CSV of one food.
recs = [("FOOD %04d" % n).ljust(56) + ("%5d%5s%5s%5s%5s" % (n, "1.5", "12", ".5", "3")) + " " * 4
        for n in range(1, 201)]
marker = ("\xb0" * 29 + " END OF THE FOOD DATA " + "\xb0" * 29)
open("NUTRDB", "wb").write("".join(recs).encode("latin-1") + marker.encode("latin-1"))
open("LUNCH.DIE", "wb").write(b" " * (84 * 22))
open("in.csv", "w").write("FOOD,1,2,3,4,5\n")
EOF
cp NUTRDB NUTRDB.orig

# The name and a link to NUTRDB exchanged in one step (renameat2), over and over.
race() {
  ln -sfn NUTRDB .racer-link
  echo "a file" >"$1"
  python3 - "$1" <<'EOF' &
import ctypes, sys
libc = ctypes.CDLL(None, use_errno=True)
name, link = sys.argv[1].encode(), b".racer-link"
while True:
    libc.renameat2(-100, name, -100, link, 2)
EOF
  racer=$!
}

measure() {
  local what="$1"
  shift
  local replaced=0
  race out.txt
  for ((n = 0; n < tries; n++)); do
    "$kit" "$@" >/dev/null 2>&1 || true
    if ! cmp -s NUTRDB NUTRDB.orig; then
      replaced=$((replaced + 1))
      cp NUTRDB.orig NUTRDB
    fi
  done
  kill "$racer"
  wait "$racer" 2>/dev/null || true
  racer=
  rm -f out.txt .out.txt.new .racer-link
  printf '%-34s NUTRDB replaced %3d of %d\n' "$what" "$replaced" "$tries"
}

measure "report --force -o out.txt" report --force -o out.txt LUNCH.DIE
measure "export-diet --force" export-diet --force LUNCH.DIE out.txt
measure "export --force" export --force NUTRDB out.txt
# A lock held on NUTRDB for the import, as a running NUTRIMAP holds it.
python3 -c '
import fcntl, time
f = open("NUTRDB", "rb"); fcntl.flock(f, fcntl.LOCK_EX); time.sleep(100000)' &
holder=$!
sleep 0.2
measure "import --force (NUTRDB locked)" import --force out.txt in.csv
kill "$holder"
holder=
