# What both modules share: how kelvra-welcome is run, and how its JSON,
# on success and on failure, becomes a module's result.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json


def run_welcome(module, arguments):
    """Runs kelvra-welcome with --json and returns (status, object).

    Fails the module, with the tool's own words, when the tool does not
    answer in JSON (it always does, on failure too).
    """
    program = module.params["executable"] or module.get_bin_path("kelvra-welcome", required=True)
    command = [program, "-C", module.params["directory"]] + arguments
    status, out, err = module.run_command(command, check_rc=False)
    try:
        answer = json.loads(out)
    except ValueError:
        module.fail_json(msg=err.strip() or "kelvra-welcome gave no JSON", rc=status, cmd=command)
    return status, answer


def fail_with(module, status, answer, **more):
    """Fails the module with the tool's words, its exit status and its kind,
    and the backup made before the failure, the way back, when there is one."""
    if answer.get("backup"):
        more.update(backup=answer["backup"], backup_file=answer["backup"])
    module.fail_json(
        msg=answer.get("message", "kelvra-welcome failed"),
        rc=status,
        error=answer.get("error"),
        written=answer.get("written", False),
        file=answer.get("file"),
        **more
    )
