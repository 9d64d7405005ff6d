# Completes a command line in an interactive zsh, driven through zsh's own zpty module, and
# prints the matches its completion added, one a line. A compadd of our own catches them,
# writing each to a file, and hands them on to the real one.
#
#   zsh -f zsh_complete.zsh <folder of completion functions> <scratch folder> <line>
zmodload zsh/zpty || exit 2
completions=$1 scratch=$2 line=$3
zpty nutrimap zsh -f -i
zpty -w nutrimap "fpath=(${(q)completions} \$fpath); autoload -U compinit; compinit -u -D"
# Asked only for the matches (-O, -A, -D), as helpers ask, compadd adds nothing: let it be.
# (What is typed into the shell holds no comment: an interactive zsh takes # for a word.)
zpty -w nutrimap 'compadd() {
  local -a hits
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  builtin compadd -A hits "$@"
  print -rl -- $hits >>'"${(q)scratch}"'/hits
  builtin compadd "$@"
}'
# Tab runs the completion, then touches the file "completed": what the completion added is
# all in the file of hits once that one is there.
zpty -w nutrimap '_nutrimap_probe() { zle complete-word; : >'"${(q)scratch}"'/completed; }'
zpty -w nutrimap 'zle -N _nutrimap_probe; bindkey "^I" _nutrimap_probe'

# Waits for the file named to be there; the shell makes it.
waited() {
  local i
  for i in {1..400}; do [[ -e $scratch/$1 ]] && return 0; sleep 0.05; done
  print -u2 "zsh did not answer"
  return 1
}
rm -f $scratch/ready $scratch/completed
zpty -w nutrimap ": >${(q)scratch}/ready"
waited ready || exit 1
: >$scratch/hits
zpty -n -w nutrimap "$line"$'\t'
waited completed || exit 1
zpty -d nutrimap
cat $scratch/hits
