#!/bin/sh
# picture-matches-ezquake.sh KELVRA_WELCOME [MESSAGE...]: runs the shared
# real-client harness (ezquake on a server running the patched file), keeps
# its work directory, and checks that kelvra-welcome's picture of each
# message, drawn with the harness's own pak, is what ezquake drew in its
# console, cell by cell. Removes the work directory unless something failed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
harness=${KELVRA_REAL_CLIENT:-$here/../../../../shared/real-client}
welcome=$1
shift
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
KELVRA_KEEP=1 "$harness/run.sh" "$welcome" "$@" >"$log" 2>&1 || status=$?
tail -n 2 "$log"
work=$(sed -n 's/^work directory kept: //p' "$log" | tail -n 1)
if [ "$status" -ne 0 ] || [ -z "$work" ]; then
    cat "$log"
    echo "picture: FAIL - the harness itself failed"
    exit 1
fi
if python3 "$here/picture_matches_screen.py" "$welcome" "$work"; then
    rm -rf "$work"
    echo "picture: PASS - every message's picture is ezquake's console, cell by cell"
else
    echo "picture: FAIL - work directory kept: $work"
    exit 1
fi
