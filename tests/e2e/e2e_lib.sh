# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Shared by the end-to-end scripts that drive NUTRIMAP in tmux: a scratch folder and a tmux
# server of the run's own, counted checks that show what was seen when they fail, and
# reading a pane. A check's command may leave what it saw in $detail.

command -v tmux >/dev/null || { echo "tmux is needed for this test" >&2; exit 2; }

# e2e_binary "<usage>" "$@": checks the script's arguments, the nutrimap binary first and,
# when the usage names a NUTRDB, a food file second; sets $bin to the binary's full path.
e2e_binary() {
  local usage="$1"
  shift
  if [ $# -lt 1 ] || [ ! -x "$1" ] || { [[ "$usage" == *NUTRDB* ]] && [ ! -f "${2:-}" ]; }; then
    echo "usage: $0 $usage" >&2
    exit 2
  fi
  bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# e2e_kit_binaries "$@": for a script given <nutrimap> <NUTRDB> <nutrimap-kit>, e2e_binary's
# checks, then $kit as the companion command's absolute path.
e2e_kit_binaries() {
  local usage="<nutrimap binary> <bundled NUTRDB> <nutrimap-kit binary>"
  e2e_binary "$usage" "$@"
  [ -x "${3:-}" ] || { echo "usage: $0 $usage" >&2; exit 2; }
  kit="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
}

# e2e_fixture: sets $fixture to the small food file the screens' tests share, or stops the
# script when it is missing.
e2e_fixture() {
  fixture="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/fixtures/nutrdb-15"
  [ -f "$fixture" ] || { echo "fixture food file missing: $fixture" >&2; exit 2; }
}

# The FOODFILE screen's key bar, whole, as a pane shows it.
food_keybar="1HELP   2ADDFOOD3DELFOOD4DIETFIL5PRINT  6       7       8       9SEARCH 0EXIT"

# check_bottom_rows_back <session> <what ended>: row 24 is blank again and the whole key bar
# is back on row 25, as every function leaves them.
check_bottom_rows_back() {
  detail="$(pane "$1" | sed -n 24p)"
  check "row 24 is cleared after $2" test -z "$(tr -d ' ' <<<"$detail")"
  detail="$(pane "$1" | sed -n 25p)"
  check "the whole key bar is back" test "$detail" = "$food_keybar"
}

# e2e_work <tag>: sets $work (a scratch folder) and $sock (a tmux server); both go on exit.
e2e_work() {
  work="$(mktemp -d "${TMPDIR:-/tmp}/nutrimap-$1.XXXXXX")"
  sock="nutrimap-$1-$$-$RANDOM"
  trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
}

source "$(dirname "${BASH_SOURCE[0]}")/check_lib.sh"

tm() { tmux -L "$sock" -f /dev/null "$@"; }
pane() { tm capture-pane -p -t "$1"; }

bar_row_of() {  # bar_row_of <session>: the FOODFILE list row (2-21) under the bar, blue on grey
  # Each row is captured on its own, so that its colours are written out in full even where
  # they carry on from the row above (the heading's grey background reaches into row 2).
  local r
  for r in $(seq 2 21); do
    tm capture-pane -p -e -S $((r - 1)) -E $((r - 1)) -t "$1" |
      grep -q "^$(printf '\033')\[34m$(printf '\033')\[47m" && { echo "$r"; return 0; }
  done
}

wait_for() {  # wait_for <session> <text> [seconds]: polls until the pane shows the text
  local deadline=$((SECONDS + ${3:-10}))
  while [ "$SECONDS" -le "$deadline" ]; do
    pane "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  detail="waited for: $2"$'\n'"$(pane "$1" 2>/dev/null)"
  return 1
}

wait_for_file() {  # wait_for_file <path> <lines> [seconds]: polls until the file has the lines
  local deadline=$((SECONDS + ${3:-10}))
  while [ "$SECONDS" -le "$deadline" ]; do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  detail="waited for $2 lines in $1"
  return 1
}
