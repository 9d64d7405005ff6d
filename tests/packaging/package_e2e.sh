#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# The Debian package as a user gets it: cpack -G DEB from the build, lintian over it (no
# error, and every warning it still gives named in the packaging section of doc/building.md), then
# unpacked into an empty root (dpkg -x) where the installed nutrimap --version,
# nutrimap-kit --help and both manual pages (man -l) run. Then, in tmux, the unpacked
# nutrimap in a fresh empty folder ends on its food file's failure screen with the hint of
# the bundled foods on standard error, and after nutrimap-kit init starts on those foods.
#
#   bash package_e2e.sh <build folder> <doc/building.md>
set -uo pipefail
source "$(dirname "$0")/../e2e/e2e_lib.sh"

build="${1:-}"
notes="${2:-}"
if [ ! -f "$build/CPackConfig.cmake" ] || [ ! -f "$notes" ]; then
  echo "usage: $0 <build folder> <doc/building.md>" >&2
  exit 2
fi
for tool in cpack lintian dpkg-deb man; do
  command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/ensure-deps --tests)" >&2; exit 2; }
done
e2e_work package

# --- the package ---
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1
deb="$(ls "$work/out/"*.deb 2>/dev/null | head -n 1)"
detail="$(cat "$work/cpack.log")"
check "cpack -G DEB makes the package" test -n "$deb"
[ -n "$deb" ] || exit 1

field() { dpkg-deb -f "$deb" "$1"; }
check "package name nutrimap" test "$(field Package)" = nutrimap
check "Depends names the C library and the terminfo library" \
  bash -c '[[ "$1" == *"libc6 "* && "$1" == *libtinfo6* ]]' _ "$(field Depends)"
check "a Maintainer line and a Description" test -n "$(field Maintainer)" -a \
  "$(field Description | wc -l)" -gt 3

lintian "$deb" 2>&1 | grep -v '^running with root privileges' >"$work/lintian.txt"
echo "lintian:"
sed 's/^/  /' "$work/lintian.txt"
detail="$(cat "$work/lintian.txt")"
check "lintian finds no error" bash -c '! grep -q "^E:" "$1"' _ "$work/lintian.txt"
# Every warning still given is explained in the packaging section of doc/building.md.
section="$(sed -n '/^## Packaging/,/^## [^P]/p' "$notes")"
while read -r tag; do
  detail="the packaging section of doc/building.md does not name $tag"
  check "lintian warning $tag is named in doc/building.md" grep -qF -- "$tag" <<<"$section"
done < <(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' "$work/lintian.txt" | sort -u)

# --- unpacked into an empty root ---
root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
# Every shared library the programs need comes from a package that Depends names.
for program in "$usr/bin/"*; do
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path="$(ldd "$program" | awk -v name="$library" '$1 == name && $2 == "=>" {print $3}')"
    # dpkg knows a library by the name its package ships: /lib or /usr/lib, link or file.
    package=""
    for known in "$path" "/usr$path" "$(realpath "$path")"; do
      package="$(dpkg -S "$known" 2>/dev/null | head -n 1 | cut -d: -f1)"
      [ -n "$package" ] && break
    done
    detail="Depends: $(field Depends)"
    check "${program##*/} needs $library: Depends names ${package:-its package}" \
      bash -c '[ -n "$2" ] && [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]' _ \
      "$(field Depends)" "$package"
  done
done
# The solver is nutrimap-kit's alone: NUTRIMAP needs what it needed before fit came, the
# kit needs CBC and the package depends on Debian's CBC.
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' '; }
detail="nutrimap needs: $(needed "$usr/bin/nutrimap")"
check "nutrimap needs no solver library" \
  bash -c '! grep -qE "lib(Cbc|Cgl|Clp|Osi|CoinUtils)" <<<"$1"' _ "$(needed "$usr/bin/nutrimap")"
# A sanitizer build links its runtimes and every library it names, used or not.
if [[ "$(needed "$usr/bin/nutrimap")" != *libasan* ]]; then
  check "nutrimap needs only the terminal library and the C and C++ runtimes" \
    test "$(needed "$usr/bin/nutrimap")" = "libc.so.6 libgcc_s.so.1 libm.so.6 libstdc++.so.6 libtinfo.so.6 "
fi
detail="nutrimap-kit needs: $(needed "$usr/bin/nutrimap-kit"); Depends: $(field Depends)"
check "nutrimap-kit needs COIN-OR CBC and Depends names coinor-libcbc3" \
  bash -c '[[ "$1" == *libCbcSolver.so* && "$2" == *coinor-libcbc3* ]]' _ \
  "$(needed "$usr/bin/nutrimap-kit")" "$(field Depends)"
check "the copyright file names CBC's licence" \
  grep -q "Eclipse Public License 1.0" "$usr/share/doc/nutrimap/copyright"
detail="$("$usr/bin/nutrimap" --version 2>&1)"
check "the installed nutrimap --version" \
  test "$("$usr/bin/nutrimap" --version)" = "nutrimap $(field Version)"
detail="$("$usr/bin/nutrimap-kit" --help 2>&1)"
check "the installed nutrimap-kit --help lists init" \
  bash -c '"$1" --help | grep -qE "^  init +make a diet folder"' _ "$usr/bin/nutrimap-kit"
for page in nutrimap nutrimap-kit; do
  file="$usr/share/man/man1/$page.1.gz"
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >"$work/$page.txt")"
  detail="$warnings"
  check "man -l $page.1.gz renders without warnings" test -z "$warnings"
  detail="$(head -n 5 "$work/$page.txt")"
  check "man -l $page.1.gz shows its NAME" grep -q "^ *$page - " "$work/$page.txt"
done

# --- a first start in tmux ---
cat >"$work/run.sh" <<'EOS'
#!/usr/bin/env bash
cd "$1" || exit 1
export LANG=C.UTF-8 TERM=tmux-256color
"$2" 2>"$1.err"
echo "EXIT=$?"
sleep 60
EOS
mkdir "$work/fresh"
tm new-session -d -x 80 -y 25 -s fresh \
  "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$work/fresh") $(printf '%q' "$usr/bin/nutrimap")"
check "fresh folder: the food file's failure screen" wait_for fresh "CANT FIND CORRECT DIETFILE" 20
check "fresh folder: status 1" wait_for fresh "EXIT=1" 15
expected="nutrimap: NUTRDB: No such file or directory
nutrimap: for the bundled foods, run 'nutrimap-kit init' in this folder, or copy $usr/share/nutrimap/NUTRDB here"
detail="$(cat "$work/fresh.err")"
check "fresh folder: the reason and the hint on standard error" \
  test "$(cat "$work/fresh.err")" = "$expected"
detail="$(pane fresh)"
check "fresh folder: the screen above the shell is the failure screen" \
  test "$(pane fresh | grep -v '^$' | head -n 1)" = "CANT FIND CORRECT DIETFILE"
check "fresh folder: nothing was made in it" test -z "$(ls "$work/fresh" | grep -v NUTRIMAP.LCK)"

(cd "$work/fresh" && "$usr/bin/nutrimap-kit" init >"$work/init.out" 2>&1)
detail="$(cat "$work/init.out")"
check "nutrimap-kit init copies the bundled foods" \
  cmp -s "$work/fresh/NUTRDB" "$usr/share/nutrimap/NUTRDB"
tm kill-session -t fresh
tm new-session -d -x 80 -y 25 -s inited \
  "bash $(printf '%q' "$work/run.sh") $(printf '%q' "$work/fresh") $(printf '%q' "$usr/bin/nutrimap")"
check "after init: the colour question" wait_for inited "DO YOU HAVE A COLOUR DISPLAY" 20
tm send-keys -t inited Enter
# The first food of the bundled file: its first record's description.
first="$(head -c 56 "$usr/share/nutrimap/NUTRDB" | sed 's/ *$//')"
check "after init: the FOODFILE screen on the bundled foods ($first)" \
  wait_for inited "$first" 10
tm send-keys -t inited F10
check "after init: the exit question" wait_for inited "(Y/N)" 10
tm send-keys -t inited Enter
check "after init: left with status 0" wait_for inited "EXIT=0" 10

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
