# bash completion for kelvra-welcome
_kelvra_welcome() {
    local cur prev command= word
    _init_completion || return
    for word in "${words[@]:1:cword-1}"; do
        case "$word" in show|set) command=$word; break ;; esac
    done
    case "$prev" in
        -C|--directory) _filedir -d; return ;;
        --from) _filedir; return ;;
    esac
    case "$command" in
        show) COMPREPLY=($(compgen -W '-C --directory --raw --as-game --json -h --help' -- "$cur")) ;;
        set) [[ "$cur" == -* ]] &&
            COMPREPLY=($(compgen -W '-C --directory --from --clear --middle --plain -n --dry-run
                --backup --json -v --verbose -q --quiet -h --help --' -- "$cur")) ;;
        *) COMPREPLY=($(compgen -W 'show set -C --directory -h --help --version' -- "$cur")) ;;
    esac
}
complete -F _kelvra_welcome kelvra-welcome
