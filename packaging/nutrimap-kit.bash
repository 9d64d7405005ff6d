# bash completion of nutrimap-kit: its commands (as `nutrimap-kit --help` lists them), the
# options of each (as its help names them) and the values an option lists there (a|b),
# folders for init, and elsewhere the files the commands take: diet files (*.DIE), food
# files (NUTRDB), CSV files, and folders.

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
  local help prev="${COMP_WORDS[COMP_CWORD - 1]}" values
  help="$("$kit" help "$command" 2>/dev/null)"
  # An option whose help gives its values as a|b|c takes one of them.
  if [[ "$prev" == -* ]]; then
    values="$(grep -oE -- "$prev [a-z0-9]+(\|[a-z0-9]+)+" <<<"$help" | head -n 1 | cut -d' ' -f2)"
    if [ -n "$values" ]; then
      COMPREPLY=($(compgen -W "${values//|/$'\n'}" -- "$cur"))
      return
    fi
  fi
  if [[ "$cur" == -* ]]; then
    COMPREPLY=($(compgen -W "$(grep -oE -- '(--[a-z][a-z0-9-]*|(^|[[ ])-[a-z]( |$))' <<<"$help" |
      tr -d ' [' | sort -u)"$'\n'"--help" -- "$cur"))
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
