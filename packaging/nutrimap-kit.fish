# fish completion of nutrimap-kit, installed where fish looks for the completions packages
# bring: the commands (with their summaries), the options of each (with their help) and the
# values an option lists, and the files each argument may be (as the bash completion: food
# files by their size, diet files, tables, CSV files, folders). The build fills in the tables
# below from the commands' own declarations (src/kit/command_text.h).

# true when the command line's command (its first word after nutrimap-kit) is one of those given
function __nutrimap_kit_command_is
    set -l words (commandline -opc)
    test (count $words) -ge 2; and contains -- $words[2] $argv
end

# the folders, and the files of the kinds given, that begin as the word being completed
function __nutrimap_kit_files
    test (count $argv) -gt 0; or return
    set -l word (commandline -ct)
    for file in $word*
        if test -d $file
            echo $file/
        else if test "$argv" != folder; and __nutrimap_kit_fits $file $argv
            echo $file
        end
    end
end

# the files the word being completed may name: an option's value, or the command's argument
# in that place
function __nutrimap_kit_argument
    set -l words (commandline -opc)
    set -l command $words[2]
    if __nutrimap_kit_takes_value $command $words[-1]
        __nutrimap_kit_files (__nutrimap_kit_value_kinds $command $words[-1])
        return
    end
    set -l n 1
    set -l value 0
    for word in $words[3..-1]
        if test $value = 1
            set value 0
        else if string match -q -- '-*' $word
            __nutrimap_kit_takes_value $command $word; and set value 1
        else
            set n (math $n + 1)
        end
    end
    __nutrimap_kit_files (__nutrimap_kit_operand_kinds $command $n)
end

# @TABLES@

complete -c nutrimap-kit -n 'not __fish_is_nth_token 1; and not __nutrimap_kit_command_is help' -a '(__nutrimap_kit_argument)'
