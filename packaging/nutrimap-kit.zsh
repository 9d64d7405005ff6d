#compdef nutrimap-kit
# zsh completion of nutrimap-kit, installed as _nutrimap-kit where zsh looks for its
# completion functions: the commands, the options of each and the values an option lists,
# and the files each argument may be (as the bash completion: food files by their size, diet
# files, tables, CSV files, folders). The build fills in the tables below from the commands'
# own declarations (src/kit/command_text.h); they are the bash completion's very functions.

# @TABLES@

# The folders, and the files of the kinds given, that begin as the word being completed.
_nutrimap_kit_files() {
  (( $# )) || return 1
  if [[ "$*" == folder ]]; then
    _path_files -/
    return
  fi
  local -a _nutrimap_kit_wanted
  _nutrimap_kit_wanted=("$@")
  _path_files -g '*(-+_nutrimap_kit_globbed)'
}

# A glob qualifier: true for a folder (to go down into) and for a file of a kind wanted.
_nutrimap_kit_globbed() {
  [[ -d $REPLY ]] || _nutrimap_kit_fits "$REPLY" "${_nutrimap_kit_wanted[@]}"
}

_nutrimap_kit() {
  local command=$words[2] prev=$words[CURRENT-1] i n=0
  local -a list
  if (( CURRENT == 2 )); then
    list=(${(f)"$(_nutrimap_kit_commands)"} help --help --version)
    compadd -a list
    return
  fi
  if [[ $command == help ]]; then
    (( CURRENT == 3 )) && list=(${(f)"$(_nutrimap_kit_commands)"}) && compadd -a list
    return
  fi
  if _nutrimap_kit_takes_value $command $prev; then
    list=(${(f)"$(_nutrimap_kit_choices $command $prev)"})
    if (( $#list )); then
      compadd -a list
    else
      _nutrimap_kit_files ${(f)"$(_nutrimap_kit_value_kinds $command $prev)"}
    fi
    return
  fi
  if [[ $PREFIX == -* ]]; then
    list=(${(f)"$(_nutrimap_kit_options $command)"} --help)
    compadd -a list
    return
  fi
  # Which argument the word is: the words before it that are neither options nor their values.
  for (( i = 3; i < CURRENT; i++ )); do
    if [[ $words[i] == -* ]]; then
      _nutrimap_kit_takes_value $command $words[i] && (( i++ ))
    else
      (( n++ ))
    fi
  done
  _nutrimap_kit_files ${(f)"$(_nutrimap_kit_operand_kinds $command $(( n + 1 )))"}
}

_nutrimap_kit "$@"
