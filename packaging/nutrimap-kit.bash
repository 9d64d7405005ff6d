# bash completion of nutrimap-kit: its commands (as `nutrimap-kit --help` lists them), the
# options of each (as its help names them), folders for init, and elsewhere the files the
# commands take: diet files (*.DIE), food files (NUTRDB) and CSV files, and folders.

_nutrimap_kit_commands() {
  "$1" --help 2>/dev/null | sed -n '/^Commands:/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p'
}

_nutrimap_kit() {
  local kit="${COMP_WORDS[0]}" cur="${COMP_WORDS[COMP_CWORD]}" command="${COMP_WORDS[1]:-}"
  local IFS=$'\n' name
  COMPREPLY=()
  if [ "$COMP_CWORD" -eq 1 ] || { [ "$COMP_CWORD" -eq 2 ] && [ "$command" = help ]; }; then
    local words
    words="$(_nutrimap_kit_commands "$kit")"
    [ "$COMP_CWORD" -eq 1 ] && words+=$'\n'"help"$'\n'"--help"
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
    return
  fi
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$("$kit" help "$command" 2>/dev/null |
      grep -o -- '--[a-z][a-z0-9-]*' | sort -u)"$'\n'"--help" -- "$cur"))
    return
  fi
  compopt -o filenames 2>/dev/null
  if [ "$command" = init ]; then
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
