#!/usr/bin/env bash
# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# nutrimap-kit carries no screen code: none of the F6/F7 dialogues, the field editor, the
# yes/no question or the console is linked into it, only the file formats beside them.
# Usage: kit_symbols.sh NUTRIMAP-KIT
set -euo pipefail
kit=$1
symbols=$(nm -C "$kit")
# The diet file's format is in the kit, so the symbols are there to be read.
grep -q 'nutrimap::ReadDietFile' <<<"$symbols" || { echo "no ReadDietFile in $kit: no symbols to check"; exit 1; }
found=$(grep -E 'nutrimap::(SaveDiet|LoadDiet|EditField|AskYesNo|Console::)' <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "screen code in $kit:"
  echo "$found"
  exit 1
fi
echo "no screen code in $kit"
