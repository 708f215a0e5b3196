#!/usr/bin/env bash
# The bash completion of kelvra-welcome, asked as bash asks it at a Tab:
# each row is a command line and what must be offered.
set -o pipefail
completion=$1
source /usr/share/bash-completion/bash_completion
source "$completion"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir srv src
touch servidores.txt
failed=0
# expect LINE WANTED WORD...: the line as typed, what must be offered, and
# the words bash splits it into ("=" is a word of its own).
expect() {
    local line=$1 wanted=$2
    shift 2
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _kelvra_welcome || true
    local got="${COMPREPLY[*]-}"
    if [ "$got" != "$wanted" ]; then
        echo "completion: '$line' offers '$got', not '$wanted'" >&2
        failed=1
    fi
}
expect "kelvra-welcome s" "show set" kelvra-welcome s
expect "kelvra-welcome -C s" "src srv" kelvra-welcome -C s
expect "kelvra-welcome --directory=s" "src srv" kelvra-welcome --directory = s
expect "kelvra-welcome set --directory=s" "src srv" kelvra-welcome set --directory = s
expect "kelvra-welcome set --from=se" "servidores.txt" kelvra-welcome set --from = se
expect "kelvra-welcome set --backup=n" "none never nil numbered" kelvra-welcome set --backup = n
expect "kelvra-welcome set --backup=o" "off" kelvra-welcome set --backup = o
expect "kelvra-welcome set Olá --dr" "--dry-run" kelvra-welcome set Olá --dr
expect "kelvra-welcome show --a" "--as-game" kelvra-welcome show --a
expect "kelvra-welcome set --esc" "--escapes" kelvra-welcome set --esc
expect "kelvra-welcome show --as-game --client f" "fte" kelvra-welcome show --as-game --client f
expect "kelvra-welcome show --client=e" "ezquake" kelvra-welcome show --client = e
expect "kelvra-welcome set --centre-as f" "fte" kelvra-welcome set --centre-as f
expect "kelvra-welcome set -- --dr" "" kelvra-welcome set -- --dr
exit $failed
