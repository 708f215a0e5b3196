# bash completion for kelvra-welcome. Its word lists are each command's
# option table (cli/Set.cpp, cli/Show.cpp, cli/kelvra-welcome.cpp) and the
# names --backup takes; a test holds them to those tables.
_kelvra_welcome() {
    local cur prev words cword split command= word
    # -s: "--directory=/s" is completed as "--directory" "/s".
    _init_completion -s || return
    for word in "${words[@]:1:cword-1}"; do
        # After "--" every word is a line.
        [[ "$word" == -- ]] && return
    done
    for word in "${words[@]:1:cword-1}"; do
        case "$word" in show|set) command=$word; break ;; esac
    done
    case "$prev" in
        -C|--directory) _filedir -d; return ;;
        --from) _filedir; return ;;
        --picture) _filedir png; return ;;
        --game-data) _filedir; return ;;
        --scale) COMPREPLY=($(compgen -W '1 2 3 4 5 6 7 8' -- "$cur")); return ;;
        --backup) $split && COMPREPLY=($(compgen -W 'none off simple never existing nil numbered t' -- "$cur")); return ;;
        --client|--centre-as) COMPREPLY=($(compgen -W 'ezquake fte' -- "$cur")); return ;;
    esac
    $split && return
    case "$command" in
        show) [[ "$cur" == -* ]] &&
            COMPREPLY=($(compgen -W '-C --directory= --raw --escapes --as-game --client
                --client= --json --picture= --scale= --game-data= -w --wait= -h --help --version' -- "$cur")) ;;
        set) [[ "$cur" == -* ]] &&
            COMPREPLY=($(compgen -W '-C --directory= --from= --clear --middle --centre-as --centre-as=
                --escapes --plain -n
                --dry-run --backup --backup= --json --picture= --scale= --game-data= --client=
                -w --wait= -v --verbose -q --quiet -h --help --version
                --' -- "$cur")) ;;
        *) COMPREPLY=($(compgen -W 'show set -C --directory= --json -h --help --version' -- "$cur")) ;;
    esac
    [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
}
complete -F _kelvra_welcome kelvra-welcome
