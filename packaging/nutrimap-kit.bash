# bash completion of nutrimap-kit: its commands, the options of each and the values an option
# lists (text|csv|html), folders for init, and elsewhere the files the commands take: diet
# files (*.DIE), food files (NUTRDB), CSV files, and folders. The build fills in the tables
# below from the commands' own declarations (src/kit/command_text.h), so they are the options
# the parser takes.

# @TABLES@

_nutrimap_kit() {
  local cur="${COMP_WORDS[COMP_CWORD]}" command="${COMP_WORDS[1]:-}"
  local IFS=$'\n' name
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ] || { [ "$COMP_CWORD" -eq 2 ] && [ "$command" = help ]; }; then
    local words
    words="$(_nutrimap_kit_commands)"
    [ "$COMP_CWORD" -eq 1 ] && words+=$'\n'"help"$'\n'"--help"
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
    return
  fi
  local prev="${COMP_WORDS[COMP_CWORD - 1]}" values
  if _nutrimap_kit_takes_value "$command" "$prev"; then
    values="$(_nutrimap_kit_choices "$command" "$prev")"
    if [ -n "$values" ]; then
      COMPREPLY=($(compgen -W "$values" -- "$cur"))
      return
    fi
  fi
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$(_nutrimap_kit_options "$command")"$'\n'"--help" -- "$cur"))
    return
  fi
  compopt -o filenames 2>/dev/null
  if [ "$(_nutrimap_kit_operands "$command")" = folders ]; then
    COMPREPLY=($(compgen -d -- "$cur"))
    return
  fi
  for name in $(compgen -f -- "$cur"); do
    if [ -d "$name" ]; then
      COMPREPLY+=("$name")
    else
      case "${name##*/}" in
        *.DIE | *.die | NUTRDB | *.csv | *.CSV) COMPREPLY+=("$name") ;;
      esac
    fi
  done
}

complete -F _nutrimap_kit nutrimap-kit
