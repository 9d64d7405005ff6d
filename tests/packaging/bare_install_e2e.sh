#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# The README's install section, as written, on a machine where GoogleTest cannot be found: its
# commands are read out of the README and run with the build folder and the prefix moved to a
# scratch folder (and without sudo). The tests are built only when asked, so the configure
# must not look for GoogleTest, the build must make no test program, and the installed
# programs must run.
#
#   bash bare_install_e2e.sh <source folder>
set -uo pipefail

source_dir="${1:-}"
if [ ! -f "$source_dir/README.md" ]; then
  echo "usage: $0 <source folder>" >&2
  exit 2
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/nutrimap-bare-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/../e2e/check_lib.sh"

# The first fenced block under "## Installing", its comments cut.
commands="$(awk '/^## Installing/ {on = 1; next} /^## / {on = 0}
  on && /^```/ {if (inside) exit; inside = 1; next} on && inside' "$source_dir/README.md" |
  sed 's/ *#.*//')"
detail="$commands"
check "the README's install section has a configure, a build and an install" \
  bash -c '[ "$(grep -c "^cmake -S \|^cmake --build \|^sudo cmake --install " <<<"$1")" -eq 3 ]' _ "$commands"

# The same commands, in a scratch build folder and prefix; GoogleTest hidden from CMake (a
# find_package(GTest REQUIRED) would now stop the configure).
readme_build="$(sed -n 's/^cmake --build \([^ ]*\).*/\1/p' <<<"$commands")"
script="$(sed -e "s|$readme_build|$work/build|g" -e 's/^sudo //' \
  -e "s|^cmake -S .*|& -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON|" \
  -e "s|^cmake --install .*|& --prefix $work/prefix|" <<<"$commands")"
echo "running, in $source_dir:"
sed 's/^/  /' <<<"$script"
(cd "$source_dir" && bash -e -c "$script") >"$work/log" 2>&1
status=$?
detail="$(tail -n 30 "$work/log")"
check "the install section runs to its end without GoogleTest" test "$status" -eq 0

detail="$(find "$work/build" -name '*_tests' -type f)"
check "no test program was built" test -z "$detail"
detail="$(grep -i gtest "$work/build/CMakeCache.txt" | grep -v DISABLE_FIND_PACKAGE)"
check "the configure never looked for GoogleTest" test -z "$detail"
detail="$("$work/prefix/bin/nutrimap" --version 2>&1)"
check "the installed nutrimap runs" test "$detail" = "nutrimap $(sed -n 's/^project(nutrimap VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
mkdir "$work/diets"
detail="$(cd "$work/diets" && "$work/prefix/bin/nutrimap-kit" init 2>&1)"
check "the installed nutrimap-kit makes a diet folder" test -s "$work/diets/NUTRDB"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
