# Reads kelvra-admin's window through the real AT-SPI stack, as a screen
# reader does: the window's role, the order its controls are read in, the
# fields' names, descriptions and labels, and the failure box's icon.
# Run by atspi-check.sh inside its own D-Bus session and X server.
import subprocess
import sys
import time

import pyatspi

def find_application(name, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"atspi: no application {name!r} on the accessibility bus")

def fail(message):
    sys.exit(f"atspi: {message}")

app = find_application(sys.argv[1])
# Roles by their constants: their names change between versions of at-spi2
# ("push button" in Debian 12, "button" in 13).
frames = [child for child in app if child.getRole() == pyatspi.ROLE_FRAME]
if len(frames) != 1:
    fail(f"expected one frame, got roles {[c.getRoleName() for c in app]}")
window = frames[0]
if window.name != "Kelvra Admin":
    fail(f"window named {window.name!r}")

read = [(child.getRole(), child.name) for child in window]
expected_roles = [pyatspi.ROLE_LABEL] + [pyatspi.ROLE_TEXT] * 5 + [pyatspi.ROLE_LABEL] * 2 + [
    pyatspi.ROLE_PUSH_BUTTON
]
if [role for role, _ in read] != expected_roles:
    fail(f"reading order {[(child.getRoleName(), child.name) for child in window]}")
names = [name for _, name in read]
if names[1:6] != [f"Linha {n}" for n in range(1, 6)] or names[8] != "Ok":
    fail(f"names {names}")
if not names[0].startswith("Mensagem de boas-vindas"):
    fail(f"heading {names[0]!r}")

fields = list(window)[1:6]
for number, field in enumerate(fields, 1):
    wanted = f"Mensagem de boas-vindas, linha {number} de 5, até 40 caracteres"
    if field.description != wanted:
        fail(f"field {number} described as {field.description!r}")
labels = [
    target.name
    for relation in fields[0].getRelationSet()
    if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
    for target in (relation.getTarget(i) for i in range(relation.getNTargets()))
]
if not labels or not labels[0].startswith("Mensagem de boas-vindas"):
    fail(f"first field labelled by {labels}")
# Ok, with no qwprogs.dat here: the failure box, its text and its named icon.
ok = list(window)[8]
ok.queryAction().doAction(0)
deadline = time.time() + 10
box = None
while box is None and time.time() < deadline:
    time.sleep(0.2)
    box = next(
        (child for child in app if child.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), None
    )
if box is None:
    fail(f"no box after Ok; windows {[c.getRoleName() for c in app]}")

def descendants(node):
    for child in node:
        yield child
        yield from descendants(child)

texts = [node.name for node in descendants(box)]
if "File not found." not in texts:
    fail(f"box says {texts}")
if "Erro" not in texts:
    fail(f"the box's icon is not named: {[(n.getRoleName(), n.name) for n in descendants(box)]}")
print("atspi: frame, reading order, names, descriptions, label and the box's icon as expected")
