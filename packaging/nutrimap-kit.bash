# SPDX-FileCopyrightText: the NUTRIMAP developers
# SPDX-License-Identifier: MIT
# bash completion of nutrimap-kit: its commands, the options of each and the values an option
# lists (text|csv|html), and the files each argument may be: a food file (any file of whole
# 80-byte records, NUTRDB or FISH), a diet file (*.DIE), a table (ABBREV.txt, WEIGHT.txt,
# *.tsv), a CSV file, or folders alone; folders always, to go down into. The build fills in
# the tables below from the commands' own declarations (src/kit/command_text.h), so they are
# the options and arguments the parser takes.

# @TABLES@

# _nutrimap_kit_files KIND...: COMPREPLY gets the folders, and the files of those kinds, that
# begin as the word being completed.
_nutrimap_kit_files() {
  [ $# -gt 0 ] || return 0
  compopt -o filenames 2>/dev/null
  if [ "$*" = folder ]; then
    COMPREPLY=($(compgen -d -- "$cur"))
    return
  fi
  local name
  for name in $(compgen -f -- "$cur"); do
    if [ -d "$name" ] || _nutrimap_kit_fits "$name" "$@"; then COMPREPLY+=("$name"); fi
  done
}

_nutrimap_kit() {
  local cur="${COMP_WORDS[COMP_CWORD]}" command="${COMP_WORDS[1]:-}"
  local IFS=$'\n' prev="${COMP_WORDS[COMP_CWORD - 1]}" values word i n=0
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "$(_nutrimap_kit_commands)"$'\n'help$'\n'--help$'\n'--version -- "$cur"))
    return
  fi
  if [ "$command" = help ]; then
    [ "$COMP_CWORD" -eq 2 ] && COMPREPLY=($(compgen -W "$(_nutrimap_kit_commands)" -- "$cur"))
    return
  fi
  if _nutrimap_kit_takes_value "$command" "$prev"; then
    values="$(_nutrimap_kit_choices "$command" "$prev")"
    if [ -n "$values" ]; then
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
    else
      _nutrimap_kit_files $(_nutrimap_kit_value_kinds "$command" "$prev")
    fi
    return
  fi
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$(_nutrimap_kit_options "$command")"$'\n'--help -- "$cur"))
    return
  fi
  # Which argument the word is: the words before it that are neither options nor their values.
  for ((i = 2; i < COMP_CWORD; i++)); do
    word="${COMP_WORDS[i]}"
    if [[ "$word" == -* ]]; then
      _nutrimap_kit_takes_value "$command" "$word" && i=$((i + 1))
    else
      n=$((n + 1))
    fi
  done
  _nutrimap_kit_files $(_nutrimap_kit_operand_kinds "$command" $((n + 1)))
}

complete -F _nutrimap_kit nutrimap-kit
