# Copyright (c) 2026 The Kelvra Admin developers
# MIT License (see LICENSE in the repository)
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: kelvra_welcome_info
short_description: Read the welcome message of a QuakeWorld server
version_added: "1.0.0"
description:
  - Reads the five lines of the welcome message in the C(qwprogs.dat) of a
    game directory, by running C(kelvra-welcome show) on the managed host. The
    file is opened for reading only and never changed.
  - For audits, such as which servers run which message. What the players
    will see otherwise than the bytes say (a colour code, a byte that ends
    or breaks the message, a byte the client does not draw) and a native
    game library beside the file come as Ansible's warnings.
extends_documentation_fragment:
  - kelvra.admin.common
attributes:
  check_mode:
    support: full
"""

EXAMPLES = r"""
- name: Which message each server shows
  kelvra.admin.kelvra_welcome_info:
    directory: /srv/quake/qw
  register: welcome

- name: Say it
  ansible.builtin.debug:
    msg: "{{ welcome.lines | select | join(' / ') }}"
"""

RETURN = r"""
file:
  description: The full path of the game file.
  returned: always
  type: str
  sample: /srv/quake/qw/qwprogs.dat
lines:
  description: The five lines, each as the text that sets the same bytes
    again (without its centring spaces).
  returned: success
  type: list
  elements: str
  sample: ["", "Bem-vindo ao Kelvra!", "", "", ""]
escaped:
  description: The same five lines in QuakeC's string escapes, printable
    ASCII alone, which the C(escapes) option of
    M(kelvra.admin.kelvra_welcome) writes back byte for byte, whatever
    bytes the file holds.
  returned: success
  type: list
  elements: str
  sample: ["", "\\[KTX\\] \\sBem-vindo\\s", "", "", ""]
rc:
  description: The exit status of C(kelvra-welcome) on failure.
  returned: failure
  type: int
error:
  description: The kind of failure, as C(kelvra-welcome --json) names it.
  returned: failure
  type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.kelvra.admin.plugins.module_utils.welcome import fail_with, run_welcome


def main():
    module = AnsibleModule(
        argument_spec=dict(
            directory=dict(type="raw", required=True),
            executable=dict(type="path"),
        ),
        supports_check_mode=True,
    )
    status, answer = run_welcome(module, ["show", "--json"])
    if status != 0:
        fail_with(module, status, answer)
    # What the players will see otherwise than the bytes say, and a native
    # game library beside the file: Ansible's own warnings, for the audit.
    for warning in answer.get("warnings", []):
        module.warn(warning)
    module.exit_json(
        changed=False, file=answer["file"], lines=answer["lines"], escaped=answer["escaped"]
    )


if __name__ == "__main__":
    main()
