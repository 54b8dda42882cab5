# bash completion for novu-skin: its commands, each command's options, and the files each
# argument takes (pictures for combine and probe, the skin info file then its image for split
# and check, a picture then a PNG file for render, folders for --dir). tests/cli/help_cli_test.cpp
# checks it against the command table (cli/commandtable.h): a command or option added there is
# added here too.

# Adds the folders, and the files whose extension is one of the given ones in any letter case.
_novu_skin_files()
{
    local cur=$1 path lower extension
    shift
    local IFS=$'\n'
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    for path in $(compgen -f -- "$cur"); do
        [[ -d $path ]] && continue
        lower=${path,,}
        for extension in "$@"; do
            if [[ $lower == *."$extension" ]]; then
                COMPREPLY+=("$path")
                break
            fi
        done
    done
}

_novu_skin()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command='' positional=0 dir=0 word i
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $command ]]; then
            case $word in
                combine | split | check | probe | render) command=$word ;;
            esac
            continue
        fi
        case $word in
            --dir) dir=1; ((i++)) ;;
            --dir=*) dir=1 ;;
            --settings | --info | --output) ((i++)) ;;
            -*) ;;
            *) ((positional++)) ;;
        esac
    done

    if [[ -z $command ]]; then
        COMPREPLY=($(compgen -W 'combine split check probe render --help --version' -- "$cur"))
        return
    fi

    case $prev in
        --dir)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -d -- "$cur"))
            return
            ;;
        --settings) _novu_skin_files "$cur" ini; return ;;
        --info) _novu_skin_files "$cur" txt; return ;;
        --output) return ;;
    esac

    local options
    case $command in
        combine) options='--settings --info --output --dir --quiet -q --help' ;;
        split) options='--dir --quiet -q --help' ;;
        check | probe) options='--json --help' ;;
        render) options='--dir --json --help' ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    case $command in
        combine | probe) _novu_skin_files "$cur" bmp ico emf wmf ;;
        split | check)
            if ((positional == 0)); then
                _novu_skin_files "$cur" txt
            elif ((positional == 1)); then
                _novu_skin_files "$cur" bmp
            fi
            ;;
        render)
            # With --dir every argument is a picture; else a picture, then its PNG file.
            if ((dir || positional == 0)); then
                _novu_skin_files "$cur" bmp ico emf wmf
            elif ((positional == 1)); then
                _novu_skin_files "$cur" png
            fi
            ;;
    esac
}

complete -F _novu_skin novu-skin
