# Copyright (c) 2026 The Kelvra Admin developers
# MIT License (see LICENSE in the repository)
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: kelvra_welcome
short_description: Set the welcome message of a QuakeWorld server
version_added: "1.0.0"
description:
  - Writes up to five lines into the welcome message of the C(qwprogs.dat) in
    a game directory, each centred in 40 columns, by running the
    C(kelvra-welcome) command installed on the managed host.
  - Idempotent. When the file already holds the lines, nothing is written and
    the task reports no change.
  - In check mode the command runs as a dry run, which needs read access only,
    and reports whether a real run would change the file, or fail.
  - In diff mode the five lines before and after are shown, the "before"
    as the change itself read it, under its lock.
  - Two runs on one file at once never mix their lines; the command line
    waits up to 5 seconds for the other.
  - Use M(kelvra.admin.kelvra_welcome_info) to read the message.
extends_documentation_fragment:
  - kelvra.admin.common
options:
  lines:
    description:
      - The lines, top first, at most five; the missing ones are written empty.
      - Each line holds at most 40 characters of Windows-1252. Characters from
        0x80 up are written as typed and shown by the game in another colour.
      - With O(escapes), a line is written in QuakeC's string escapes.
      - Lines that are all empty (an unset variable) are refused, as an empty
        list is; O(clear) writes five empty lines on purpose.
      - A list of strings, as the playbook wrote them. A line that is not a
        string is refused (YAML makes numbers and booleans of V(42),
        V(true), V(3.10), V(null), V(yes), V(0777)), and so is a string in
        place of the list, which Ansible would split at its commas; quote
        such a line.
    type: raw
  clear:
    description:
      - Write five empty lines; O(lines) is then left out, or empty.
    type: bool
    default: false
  escapes:
    description:
      - Read the lines in QuakeC's string escapes, as mods write the game's
        own glyphs, so that any byte can be written; C(\\[) C(\\]) gold
        brackets, C(\\0) to C(\\9) yellow digits, C(\\<) C(\\-) C(\\>) the
        separator bar, C(\\s...\\s) bronze text, C(\\xHH) any byte,
        C(\\\\) a backslash. The result's RV(escaped) gives the lines back
        in the same form.
      - Without it, a backslash is a backslash.
    type: bool
    default: false
  middle:
    description:
      - Put fewer than five lines in the middle rows, so that the text comes
        out centred.
    type: bool
    default: false
  centre_as:
    description:
      - Centre each line as this client draws it, its colour codes taking no
        column, as they take no cell on the screen.
      - Without it, a line is centred by its bytes, as the window centres
        it, and a line its codes set off the centre is warned of.
    type: str
    choices: [ezquake, fte]
  plain:
    description:
      - Write plain letters only (accents taken off), which players read in
        plain white; a line with a character that has no plain form fails.
    type: bool
    default: false
  state:
    description:
      - C(present), the only state a welcome message has, where the file
        holds these lines. To read the message, use
        M(kelvra.admin.kelvra_welcome_info).
    type: str
    choices: [present]
    default: present
  backup:
    description:
      - V(true), as for M(ansible.builtin.copy), makes a numbered backup.
      - Before writing, copy the file whole beside it, never replacing a file,
        named as C(cp --backup) names copies.
      - C(numbered) makes C(qwprogs.dat.~N~); C(simple) makes C(qwprogs.dat~)
        and fails when that name is taken; C(existing) is numbered when a
        numbered backup is there already, simple otherwise.
      - No backup when not given.
    type: raw
attributes:
  check_mode:
    support: full
  diff_mode:
    support: full
notes:
  - The game server reads C(qwprogs.dat) again at every map load, so a
    C(map) command at its console or by rcon shows the new message at once
    and keeps the players; a restart also works, but drops them. Do either
    in a handler, where the message changed.
"""

EXAMPLES = r"""
- name: The league's welcome message
  kelvra.admin.kelvra_welcome:
    directory: /srv/quake/qw
    middle: true
    backup: numbered
    lines:
      - Bem-vindo ao Kelvra!
      - "Regras: sem trapaça"
  notify: Load the new message

- name: A clan tag in gold brackets over the mod's separator bar
  kelvra.admin.kelvra_welcome:
    directory: /srv/quake/qw
    escapes: true
    middle: true
    lines:
      - '\[KTX\] \sBem-vindo\s'
      - '\<\-\-\-\-\-\-\-\-\-\-\>'

- name: Five empty lines
  kelvra.admin.kelvra_welcome:
    directory: /srv/quake/qw
    clear: true
"""

RETURN = r"""
file:
  description: The full path of the game file.
  returned: always
  type: str
  sample: /srv/quake/qw/qwprogs.dat
lines:
  description: The five lines as the file holds them afterwards (in check
    mode, as it would hold them), without their centring spaces.
  returned: success
  type: list
  elements: str
  sample: ["", "Bem-vindo ao Kelvra!", "Regras: sem trapaça", "", ""]
escaped:
  description: The same five lines in QuakeC's string escapes, printable
    ASCII alone, which O(escapes) writes back byte for byte.
  returned: success
  type: list
  elements: str
  sample: ["", "\\[KTX\\] \\sBem-vindo\\s", "", "", ""]
backup_file:
  description: The full path of the backup made, as M(ansible.builtin.copy)
    names it; also when the task failed after making it, as the way back.
  returned: when a backup was made
  type: str
  sample: /srv/quake/qw/qwprogs.dat.~1~
backup:
  description: The same path as RV(backup_file).
  returned: when a backup was made
  type: str
  sample: /srv/quake/qw/qwprogs.dat.~1~
rc:
  description: The exit status of C(kelvra-welcome) (1 nothing was written,
    2 a refused line or wrong use, 3 written, then a later step failed).
  returned: failure
  type: int
error:
  description: The kind of failure, as C(kelvra-welcome --json) names it
    (C(usage), C(source), C(directory), C(file), C(busy), C(output),
    C(moved), C(changed), C(unexpected)).
  returned: failure
  type: str
written:
  description: Whether the message was written before the failure.
  returned: failure
  type: bool
"""

from ansible.module_utils.basic import AnsibleModule
from ansible.module_utils.parsing.convert_bool import BOOLEANS_FALSE, BOOLEANS_TRUE
from ansible_collections.kelvra.admin.plugins.module_utils.welcome import fail_with, run_welcome


def checked_lines(module):
    """The lines as the playbook wrote them: a list of strings, or none."""
    lines = module.params["lines"]
    if lines is None:
        return []
    if not isinstance(lines, list):
        module.fail_json(
            msg="lines: uma lista de linhas, não %s; ponha cada linha num item da lista "
            "(um texto é dividido nas vírgulas)." % type(lines).__name__
        )
    for number, line in enumerate(lines, 1):
        if not isinstance(line, str):
            module.fail_json(
                msg="linha %d: %r não é texto (o YAML, ou um template, a fez %s); ponha-a "
                "entre aspas, ou, num template, passe-a pelo filtro string ({{ x | string }})."
                % (number, line, type(line).__name__)
            )
        if "\0" in line:
            module.fail_json(
                msg="linha %d: o caractere U+0000 não vai numa linha; para gravar o byte "
                "0x00, que acaba a mensagem do jogo, use escapes: true e escreva \\x00." % number
            )
    return lines


def checked_backup(module):
    """--backup's control: true is numbered, as copy's backup: true."""
    backup = module.params["backup"]
    # A boolean as Ansible reads one, also quoted ("true", "no").
    if isinstance(backup, str) and backup.lower() in BOOLEANS_TRUE | BOOLEANS_FALSE:
        backup = backup.lower() in BOOLEANS_TRUE
    if backup is None or backup is False:
        return None
    if backup is True:
        return "numbered"
    if backup in ("numbered", "existing", "simple"):
        return backup
    module.fail_json(
        msg="backup: um de true (numbered), false, numbered, existing, simple; não %r."
        % (backup,)
    )
    return None


def shown(lines):
    return "".join(line + "\n" for line in lines)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            directory=dict(type="raw", required=True),
            lines=dict(type="raw"),
            clear=dict(type="bool", default=False),
            middle=dict(type="bool", default=False),
            centre_as=dict(type="str", choices=["ezquake", "fte"]),
            plain=dict(type="bool", default=False),
            escapes=dict(type="bool", default=False),
            state=dict(type="str", choices=["present"], default="present"),
            backup=dict(type="raw"),
            executable=dict(type="path"),
        ),
        supports_check_mode=True,
    )
    lines = checked_lines(module)
    backup = checked_backup(module)
    if module.params["clear"] and lines:
        module.fail_json(msg="clear grava cinco linhas vazias; não dê linhas com ele.")
    if not module.params["clear"] and not lines:
        module.fail_json(
            msg="nenhuma linha (uma lista vazia apagaria a mensagem); "
            "para gravar cinco linhas vazias de propósito, use clear: true."
        )

    # The warnings come in the JSON, and go on as Ansible's own.
    arguments = ["set", "--json", "--quiet"]
    if module.params["middle"]:
        arguments.append("--middle")
    if module.params["centre_as"]:
        arguments.append("--centre-as=" + module.params["centre_as"])
    if module.params["plain"]:
        arguments.append("--plain")
    if module.params["escapes"]:
        arguments.append("--escapes")
    # In check mode too: the dry run foresees a backup the real run would
    # refuse (a simple one whose name is taken).
    if backup:
        arguments.append("--backup=" + backup)
    if module.check_mode:
        arguments.append("--dry-run")
    # After "--", every argument is a line, whatever it begins with.
    arguments += ["--"] + lines if lines else ["--clear"]
    status, answer = run_welcome(module, arguments)
    if status != 0:
        fail_with(module, status, answer, changed=status == 3)

    result = dict(
        changed=answer["changed"],
        file=answer["file"],
        lines=answer["lines"],
        escaped=answer["escaped"],
    )
    if "backup" in answer:
        result["backup"] = result["backup_file"] = answer["backup"]
    for warning in answer.get("warnings", []):
        module.warn(warning)
    if module._diff:
        # "before" is what the change itself read, under its lock: no other
        # run can come between it and the change.
        before = answer["before_escaped" if module.params["escapes"] else "before"]
        result["diff"] = dict(
            before=shown(before),
            after=shown(answer["escaped" if module.params["escapes"] else "lines"]),
            before_header=answer["file"],
            after_header=answer["file"],
        )
    module.exit_json(**result)


if __name__ == "__main__":
    main()
