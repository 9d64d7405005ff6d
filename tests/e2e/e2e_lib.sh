# Shared by the end-to-end scripts that drive NUTRIMAP in tmux: counted checks that show
# what was seen when they fail, and reading a pane. Set $sock before sourcing; a check's
# command may leave what it saw in $detail.

passed=0
failed=0
detail=""
check() {  # check <description> <command...>: passes when the command succeeds
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
    echo "ok   $what"
  else
    failed=$((failed + 1))
    echo "FAIL $what" >&2
    [ -n "$detail" ] && printf '%s\n' "$detail" | sed 's/^/     | /' >&2
  fi
  detail=""
}

tm() { tmux -L "$sock" -f /dev/null "$@"; }
pane() { tm capture-pane -p -t "$1"; }

wait_for() {  # wait_for <session> <text> [seconds]: polls until the pane shows the text
  local deadline=$((SECONDS + ${3:-10}))
  while [ "$SECONDS" -le "$deadline" ]; do
    pane "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  detail="waited for: $2"$'\n'"$(pane "$1" 2>/dev/null)"
  return 1
}
