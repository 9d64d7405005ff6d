# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# Counted checks that show what was seen when they fail: shared by every end-to-end script,
# those that need no terminal too. A check's command may leave what it saw in $detail.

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
