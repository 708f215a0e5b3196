#!/usr/bin/python3
"""The kelvra_welcome module takes only what a playbook means.

module.py WELCOME MAKE_SAMPLE: runs the module on a sample qwprogs.dat as
Ansible runs it (ad hoc, arguments as JSON, so their types stay as YAML
would make them) and checks, row by row, whether it fails, its words, its
warnings, its backup_file, and the file's bytes.
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLAYBOOKS = ROOT / "contrib" / "ansible"

# arguments (besides the directory), then what the result must hold:
# "failed" and the start of "msg", warnings that must be among Ansible's,
# whether a backup_file is given, whether the file changes.
ROWS = [
    # A number, as YAML (or, in newer Ansible, a template) makes one.
    ("NumberLine", {"lines": [42]}, True,
     "linha 1: 42 não é texto (o YAML, ou um template, a fez int); ponha-a entre aspas, ou",
     [], False, False),
    ("BooleanLine", {"lines": ["ok", True]}, True, "linha 2: True não é texto", [], False, False),
    ("FloatLine", {"lines": [3.10]}, True, "linha 1: 3.1 não é texto", [], False, False),
    ("NullLine", {"lines": [None]}, True, "linha 1: None não é texto", [], False, False),
    ("MappingLine", {"lines": [{"a": 1}]}, True, "linha 1: {'a': 1} não é texto", [], False,
     False),
    ("StringForTheList", {"lines": "Regras: sem bots, sem trapaça"}, True,
     "lines: uma lista de linhas, não str", [], False, False),
    ("EmptyList", {"lines": []}, True, "nenhuma linha (uma lista vazia apagaria", [], False,
     False),
    # The command line's words, with the module's option for its flag.
    ("AllEmpty", {"lines": ["", ""]}, True,
     "todas as linhas dadas estão vazias (uma variável vazia?); nada foi gravado.\nPara gravar "
     "cinco linhas vazias de propósito, use clear: true.", [], False, False),
    ("SixLines", {"lines": ["1", "2", "3", "4", "5", "6"]}, True,
     "são 6 linhas; a mensagem tem no máximo 5.", [], False, False),
    ("UnknownBackup", {"lines": ["a"], "backup": "todas"}, True,
     "backup: um de true (numbered), false, numbered, existing, simple; não 'todas'.", [],
     False, False),
    # A boolean quoted, as Ansible takes booleans.
    ("QuotedTrueBackup", {"lines": ["Bem-vindo"], "backup": "true"}, False, "", [], True, True),
    ("QuotedNoBackup", {"lines": ["Bem-vindo"], "backup": "no"}, False, "", [], False, True),
    ("NullDirectory", {"lines": ["a"], "directory": None}, True,
     "directory: o diretório do jogo, onde está o qwprogs.dat, como texto; não None.", [],
     False, False),
    ("ListDirectory", {"lines": ["a"], "directory": ["a"]}, True,
     "directory: o diretório do jogo, onde está o qwprogs.dat, como texto; não ['a'].", [],
     False, False),
    ("NulInALine", {"lines": ["a\u0000b"]}, True,
     "linha 1: o caractere U+0000 não vai numa linha", [], False, False),
    ("Warnings", {"lines": ["Regras: sem trapaça &r"]}, False, "",
     ['linha 1: No jogo, "ç" aparece como "g" em cor de bronze.',
      'linha 1: "&r" é um código de cor do ezquake e do FTE'], False, True),
    ("BackupTrue", {"lines": ["Bem-vindo"], "backup": True}, False, "", [], True, True),
    ("CentreAs", {"lines": ["&cf00Vermelho&r"], "centre_as": "ezquake"}, False, "",
     ['linha 1: "&cf00" é um código de cor'], False, True),
    ("CentreAsAnother", {"lines": ["a"], "centre_as": "quakespasm"}, True,
     "value of centre_as must be one of", [], False, False),
    ("Clear", {"clear": True}, False, "", [], False, True),
    # Check mode foresees what the real run would refuse: a simple backup
    # whose name is taken (the row's directory holds qwprogs.dat~ already).
    ("CheckModeForeseesTheBackup", {"lines": ["novo"], "backup": "simple"}, True,
     "{directory}/qwprogs.dat~: já existe", [], False, False),
]

# Rows run in check mode, and the files their directory holds beforehand.
CHECK_MODE = {"CheckModeForeseesTheBackup"}
BESIDE = {"CheckModeForeseesTheBackup": ["qwprogs.dat~"]}


# What kelvra_welcome_info passes on of the message the "Warnings" row
# wrote: the colour code the players will not see as typed.
INFO_WARNINGS = ['linha 1: "&r" é um código de cor do ezquake e do FTE']


def main(welcome, make_sample):
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="kelvra-module-"))
    failures = []
    try:
        environment = dict(os.environ)
        environment.update(
            PATH="%s:%s" % (pathlib.Path(welcome).resolve().parent,
                            os.environ.get("PATH", "/usr/bin:/bin")),
            ANSIBLE_CONFIG=str(PLAYBOOKS / "ansible.cfg"),
            ANSIBLE_HOME=str(scratch / "ansible"),
            # Ansible takes its temporary folders under the account's home,
            # not HOME: a build user's home may not exist (sbuild's).
            ANSIBLE_LOCAL_TEMP=str(scratch / "ansible" / "tmp"),
            ANSIBLE_REMOTE_TEMP=str(scratch / "ansible" / "tmp"),
            ANSIBLE_CALLBACK_PLUGINS=str(pathlib.Path(__file__).resolve().parent
                                         / "callback_plugins"),
            ANSIBLE_STDOUT_CALLBACK="fleet_json",
            ANSIBLE_NOCOLOR="1",
        )
        # One task a row, its arguments in JSON, which YAML reads with their
        # types as they stand.
        tasks = []
        before = {}
        for name, arguments, *_ in ROWS:
            directory = scratch / name
            directory.mkdir()
            subprocess.run([make_sample, str(directory)], check=True, stdout=subprocess.DEVNULL)
            before[name] = (directory / "qwprogs.dat").read_bytes()
            for beside in BESIDE.get(name, []):
                (directory / beside).write_bytes(b"")
            tasks.append("    - name: %s\n      kelvra.admin.kelvra_welcome: %s\n"
                         "      ignore_errors: true\n%s"
                         % (name, json.dumps(dict(dict(directory=str(directory)), **arguments)),
                            "      check_mode: true\n" if name in CHECK_MODE else ""))
        # Last, the info module over what the "Warnings" row wrote: an
        # audit gets the same warnings as Ansible's own.
        tasks.append("    - name: Audit\n      kelvra.admin.kelvra_welcome_info: %s\n"
                     % json.dumps(dict(directory=str(scratch / "Warnings"))))
        playbook = scratch / "rows.yml"
        playbook.write_text("- hosts: localhost\n  gather_facts: false\n  tasks:\n"
                            + "".join(tasks), encoding="utf-8")
        ran = subprocess.run(
            ["ansible-playbook", "-i", "localhost,", "-c", "local",
             "-e", "ansible_python_interpreter=" + sys.executable, str(playbook)],
            cwd=PLAYBOOKS, env=environment, capture_output=True, timeout=600)
        try:
            results = [task["hosts"]["localhost"]
                       for task in json.loads(ran.stdout)["plays"][0]["tasks"]]
        except (ValueError, KeyError, IndexError):
            results = []
            failures.append("no results: " + ran.stdout.decode(errors="replace")
                            + ran.stderr.decode(errors="replace"))
        audit = results.pop() if len(results) == len(ROWS) + 1 else {}
        for warning in INFO_WARNINGS:
            if not any(said.startswith(warning) for said in audit.get("warnings", [])):
                failures.append("Audit: no warning %r in %r" % (warning, audit))
        for (name, _, failed, words, warnings, backup, changes), result in zip(ROWS, results):
            directory = scratch / name
            if bool(result.get("failed")) != failed:
                failures.append("%s: failed is %s: %s" % (name, result.get("failed"), result))
            if failed and not result.get("msg", "").startswith(
                    words.replace("{directory}", str(directory))):
                failures.append("%s: msg %r" % (name, result.get("msg")))
            for warning in warnings:
                if not any(said.startswith(warning) for said in result.get("warnings", [])):
                    failures.append("%s: no warning %r in %r"
                                    % (name, warning, result.get("warnings")))
            if backup:
                copy = result.get("backup_file", "")
                if not copy or pathlib.Path(copy).read_bytes() != before[name]:
                    failures.append("%s: backup_file %r is no copy of the file" % (name, copy))
            if ((directory / "qwprogs.dat").read_bytes() != before[name]) != changes:
                failures.append("%s: the file %s" % (name, "is unchanged" if changes
                                                     else "changed"))
        if results and len(results) != len(ROWS):
            failures.append("%d results for %d rows" % (len(results), len(ROWS)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("module.py: " + failure, file=sys.stderr)
    if not failures:
        print("module.py: %d rows as the module's documentation says" % len(ROWS))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
