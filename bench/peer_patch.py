# What an administrator might write instead of the tool: read qwprogs.dat
# whole, find the first marker, write the five centred slots, fsync. Run by
# the benchmark with /usr/bin/python3 in the sample's directory.
import os

MARKER = b"Glarno's\n\xd4\xef\xd4"
LINES = ["", "Bem-vindo!", "", "", ""]

with open("qwprogs.dat", "r+b") as f:
    data = f.read()
    at = data.find(MARKER)
    if at < 0 or at + 235 > len(data):
        raise SystemExit("no welcome message")
    for i, line in enumerate(LINES):
        text = line.encode("cp1252")
        before = (40 - len(text)) // 2
        f.seek(at + 31 + 41 * i)
        f.write(b" " * before + text + b" " * (40 - before - len(text)))
    f.flush()
    os.fsync(f.fileno())
