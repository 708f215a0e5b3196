# What both modules take and need, documented once.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  directory:
    description:
      - The game directory, which holds C(qwprogs.dat), as text; C(~) and
        environment variables are expanded, as for a path.
    type: raw
    required: true
  executable:
    description:
      - The C(kelvra-welcome) program, when it is not on the host's C(PATH).
    type: path
requirements:
  - kelvra-welcome (Debian package C(kelvra-welcome)) on the managed host
author:
  - The Kelvra Admin developers
"""
