#!/usr/bin/python3
"""The README's playbook over twenty servers on this machine.

fleet.py WELCOME MAKE_SAMPLE: twenty local "servers" (directories, with
ansible_connection=local), each with a sample qwprogs.dat. The first run
changes all twenty and has each load its message once; a second run changes none; a
check-and-diff run of a new message changes no byte and shows each server's
old and new lines; a server without the file then fails alone, with the
tool's words, while the other nineteen are changed. Every file's bytes are
compared. Nothing is left behind: Ansible's own files go to a scratch
folder too.
"""

import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
PLAYBOOKS = ROOT / "contrib" / "ansible"
SERVERS = 20
FIRST = ["Bem-vindo ao Kelvra!", "Regras: sem trapaça"]
SECOND = ["Nova temporada!", "-=[ Kelvra QW ]=-"]

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def main(welcome, make_sample):
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="kelvra-fleet-"))
    try:
        run_fleet(pathlib.Path(welcome).resolve(), pathlib.Path(make_sample).resolve(), scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("fleet.py: " + failure, file=sys.stderr)
    if not failures:
        print("fleet.py: %d servers: changed, unchanged, checked, one broken alone" % SERVERS)
    return 1 if failures else 0


def readme_is_the_playbook():
    """The README shows the very playbook run here (without its comments)."""
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    shown = readme.split("```yaml\n", 1)[1].split("```", 1)[0]
    playbook = (PLAYBOOKS / "welcome.yml").read_text(encoding="utf-8")
    check(
        shown == "".join(line for line in playbook.splitlines(True) if not line.startswith("#")),
        "the README's playbook is not contrib/ansible/welcome.yml",
    )


def run_fleet(welcome, make_sample, scratch):
    readme_is_the_playbook()
    servers = {}
    for number in range(1, SERVERS + 1):
        name = "qw%02d" % number
        directory = scratch / name
        directory.mkdir()
        subprocess.run([str(make_sample), str(directory)], check=True, stdout=subprocess.DEVNULL)
        servers[name] = directory
    inventory = scratch / "inventory.ini"
    with open(inventory, "w", encoding="utf-8") as out:
        out.write("[quake]\n")
        for name, directory in servers.items():
            out.write(
                "%s ansible_connection=local qw_dir=%s qw_load_message='touch %s'\n"
                % (name, directory, directory / "loaded")
            )
        out.write("\n[quake:vars]\nansible_python_interpreter=%s\n" % sys.executable)
    environment = dict(os.environ)
    environment.update(
        PATH="%s:%s" % (welcome.parent, os.environ.get("PATH", "/usr/bin:/bin")),
        ANSIBLE_CONFIG=str(PLAYBOOKS / "ansible.cfg"),
        ANSIBLE_HOME=str(scratch / "ansible"),
        ANSIBLE_LOCAL_TEMP=str(scratch / "ansible" / "tmp"),
        ANSIBLE_REMOTE_TEMP=str(scratch / "ansible" / "tmp"),
        ANSIBLE_CALLBACK_PLUGINS=str(pathlib.Path(__file__).resolve().parent / "callback_plugins"),
        ANSIBLE_STDOUT_CALLBACK="fleet_json",
        ANSIBLE_FORKS="10",
        ANSIBLE_NOCOLOR="1",
    )

    def playbook(*options, lines=None):
        command = ["ansible-playbook", "-i", str(inventory), "welcome.yml", *options]
        if lines is not None:
            command += ["-e", json.dumps({"welcome_lines": lines})]
        ran = subprocess.run(
            command,
            cwd=PLAYBOOKS,
            env=environment,
            capture_output=True,
            text=True,
            timeout=600,
        )
        try:
            return ran.returncode, json.loads(ran.stdout)
        except ValueError:
            failures.append("no JSON from ansible-playbook: " + ran.stdout[-2000:] + ran.stderr[-2000:])
            return ran.returncode, {"stats": {}, "plays": []}

    def shown(directory):
        ran = subprocess.run(
            [str(welcome), "-C", str(directory), "show", "--json"], capture_output=True, text=True
        )
        return json.loads(ran.stdout).get("lines")

    def hashes():
        return {
            name: hashlib.sha256((directory / "qwprogs.dat").read_bytes()).hexdigest()
            for name, directory in servers.items()
            if (directory / "qwprogs.dat").exists()
        }

    def loaded():
        found = set()
        for name, directory in servers.items():
            if (directory / "loaded").exists():
                found.add(name)
                (directory / "loaded").unlink()
        return found

    def task_results(answer, name):
        for play in answer["plays"]:
            for task in play["tasks"]:
                if task["task"]["name"] == name:
                    return task["hosts"]
        return {}

    def laid_out(lines):
        # --middle puts two lines in the rows 2 and 3.
        return ["", lines[0], lines[1], "", ""]

    # First run: every server changed and loaded its message, its message written.
    status, answer = playbook()
    check(status == 0, "first run: ansible-playbook exited %d" % status)
    changed = {name for name, stats in answer["stats"].items() if stats.get("changed")}
    check(changed == set(servers), "first run changed %d servers, not %d" % (len(changed), SERVERS))
    check(loaded() == set(servers), "first run: not every server loaded its message once")
    for name, directory in servers.items():
        check(shown(directory) == laid_out(FIRST), "first run: %s holds %s" % (name, shown(directory)))
        check((directory / "qwprogs.dat.~1~").exists(), "first run: %s has no backup" % name)
    before = hashes()

    # Second run, the same lines: nothing changed, nothing loaded.
    status, answer = playbook()
    check(status == 0, "second run: ansible-playbook exited %d" % status)
    changed = {name for name, stats in answer["stats"].items() if stats.get("changed")}
    check(not changed, "second run changed %s" % sorted(changed))
    check(not loaded(), "second run loaded a message again")
    check(hashes() == before, "second run changed a file's bytes")

    # A new message in check and diff mode: no byte changed, and each
    # server's diff shows the old lines and the new.
    status, answer = playbook("--check", "--diff", lines=SECOND)
    check(status == 0, "check run: ansible-playbook exited %d" % status)
    check(hashes() == before, "check run changed a file's bytes")
    check(not loaded(), "check run loaded a message")
    results = task_results(answer, "Set the welcome message")
    check(len(results) == SERVERS, "check run: %d results" % len(results))
    for name, result in results.items():
        diff = result.get("diff", {})
        if isinstance(diff, list):
            diff = diff[0] if diff else {}
        check(result.get("changed") is True, "check run: %s would not change" % name)
        check(
            diff.get("before") == "".join(line + "\n" for line in laid_out(FIRST))
            and diff.get("after") == "".join(line + "\n" for line in laid_out(SECOND)),
            "check run: %s's diff is %s" % (name, diff),
        )

    # One server without its file: it fails alone, in the tool's words; the
    # other nineteen are changed and load it.
    broken = "qw%02d" % SERVERS
    (servers[broken] / "qwprogs.dat").unlink()
    status, answer = playbook(lines=SECOND)
    check(status != 0, "broken run: ansible-playbook exited 0")
    failed = {name for name, stats in answer["stats"].items() if stats.get("failures")}
    check(failed == {broken}, "broken run: failed %s" % sorted(failed))
    message = task_results(answer, "Set the welcome message").get(broken, {}).get("msg", "")
    check(
        message
        == "%s: File not found. Confira o diretório do jogo (o dado com -C, ou o atual)."
        % (servers[broken] / "qwprogs.dat"),
        "broken run: %s failed with %r" % (broken, message),
    )
    others = set(servers) - {broken}
    check(loaded() == others, "broken run: not the nineteen others loaded it")
    for name in others:
        check(shown(servers[name]) == laid_out(SECOND), "broken run: %s not changed" % name)
    check(not (servers[broken] / "qwprogs.dat").exists(), "broken run made the missing file")


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
