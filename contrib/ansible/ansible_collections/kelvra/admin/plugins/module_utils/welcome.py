# What both modules share: how kelvra-welcome is run, and how its JSON,
# on success and on failure, becomes a module's result.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# The command line's options in its words, and the module's for the same:
# a failure names what the playbook can set.
OPTION_WORDS = [
    ('"kelvra-welcome set --clear"', "clear: true"),
    ("--backup=numbered", "backup: numbered"),
    ("set --centre-as ezquake", "centre_as: ezquake"),
    ('"show --escapes"', "kelvra_welcome_info"),
    ('"set --escapes"', "escapes: true"),
]


def in_the_modules_words(message):
    for flag, option in OPTION_WORDS:
        message = message.replace(flag, option)
    return message


def checked_directory(module):
    """The game directory: a path given as text, ~ and variables expanded as
    a path option expands them; anything else fails in words."""
    directory = module.params["directory"]
    if not isinstance(directory, str) or not directory:
        module.fail_json(
            msg="directory: o diretório do jogo, onde está o qwprogs.dat, como texto; não %r."
            % (directory,)
        )
    return os.path.expanduser(os.path.expandvars(directory))


def run_welcome(module, arguments):
    """Runs kelvra-welcome with --json and returns (status, object).

    Fails the module, with the tool's own words, when the tool does not
    answer in JSON (it always does, on failure too).
    """
    program = module.params["executable"] or module.get_bin_path("kelvra-welcome", required=True)
    command = [program, "-C", checked_directory(module)] + arguments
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
    # The warnings of what was checked before the failure, as on success.
    for warning in answer.get("warnings", []):
        module.warn(warning)
    module.fail_json(
        msg=in_the_modules_words(answer.get("message", "kelvra-welcome failed")),
        rc=status,
        error=answer.get("error"),
        written=answer.get("written", False),
        file=answer.get("file"),
        **more
    )
