#!/usr/bin/python3
"""A running server shows the new message at its next map load.

map-load.py KELVRA_WELCOME FTEQCC MVDSV: compiles this folder's game logic
(which prints its welcome message on the server's console at every map
load) with Debian's fteqcc, starts Debian's mvdsv on it with a one-room map
of its own, waits for the old message, patches the file with
kelvra-welcome set while the server runs, gives "map start" on the
server's console, and waits for the new message from the same process.
Every wait has a deadline; the server is stopped whatever happens.
"""
import pathlib
import queue
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = pathlib.Path(__file__).resolve().parent
DEADLINE = 30


def write_map(path):
    """A BSP (version 29) the server can spawn: one empty leaf, the world
    alone. The server reads its collision hulls, not its faces."""
    entities = b'{\n"classname" "worldspawn"\n}\n\0'
    plane = struct.pack("<4fi", 1, 0, 0, 0, 0)
    # Both sides of the one plane are leaf 1, the empty one; leaf 0 is the
    # solid leaf every map has.
    node = struct.pack("<i2h3h3h2H", 0, -2, -2, -64, -64, -64, 64, 64, 64, 0, 0)
    leafs = struct.pack("<ii3h3h2H4B", -2, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0) + struct.pack(
        "<ii3h3h2H4B", -1, -1, -64, -64, -64, 64, 64, 64, 0, 0, 0, 0, 0, 0
    )
    clipnode = struct.pack("<i2h", 0, -1, -1)
    model = struct.pack("<9f4i3i", -64, -64, -64, 64, 64, 64, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0)
    no_textures = struct.pack("<i", 0)
    lumps = [entities, plane, no_textures, b"", b"", node, b"", b"", b"", clipnode, leafs,
             b"", b"", b"", model]
    data = bytearray(struct.pack("<i", 29) + bytes(8 * len(lumps)))
    for number, lump in enumerate(lumps):
        data += bytes(-len(data) % 4)
        struct.pack_into("<ii", data, 4 + 8 * number, len(data), len(lump))
        data += lump
    path.write_bytes(bytes(data))


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def main():
    welcome, fteqcc, mvdsv = sys.argv[1:4]
    scratch = pathlib.Path(tempfile.mkdtemp(prefix="kelvra-map-load."))
    server = None
    try:
        source = scratch / "qc"
        source.mkdir()
        for name in ("progs.src", "sysdefs.qc", "welcome.qc"):
            shutil.copy(HERE / name, source)
        compiled = subprocess.run([fteqcc], cwd=source, capture_output=True, timeout=DEADLINE)
        if compiled.returncode != 0:
            sys.exit("fteqcc failed:\n" + compiled.stdout.decode(errors="replace"))
        game = scratch / "qw"
        (game / "maps").mkdir(parents=True)
        shutil.copy(source / "qwprogs.dat", game)
        write_map(game / "maps" / "start.bsp")

        server = subprocess.Popen(
            [mvdsv, "-basedir", str(scratch), "-ip", "127.0.0.1", "-port", str(free_udp_port()),
             "+setmaster", "none", "+map", "start"],
            cwd=scratch, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT)
        lines = queue.Queue()

        def read():
            for raw in server.stdout:
                lines.put(raw.decode("latin-1").rstrip("\n"))
            lines.put(None)

        threading.Thread(target=read, daemon=True).start()
        said = []

        def message():
            """The slots of the next message the server prints."""
            end = time.monotonic() + DEADLINE
            block = None
            while time.monotonic() < end:
                try:
                    line = lines.get(timeout=max(0.0, end - time.monotonic()))
                except queue.Empty:
                    break
                if line is None:
                    sys.exit("mvdsv ended:\n" + "\n".join(said))
                said.append(line)
                # Each line comes after the server's time stamp.
                text = line.split("] ", 1)[-1] if line.startswith("[") else line
                if text == "KELVRA-BEGIN":
                    block = []
                elif text == "KELVRA-END" and block is not None:
                    return [slot.strip() for slot in block[3:]]
                elif block is not None:
                    block.append(text)
            sys.exit("no message from mvdsv within %d s:\n%s" % (DEADLINE, "\n".join(said)))

        before = message()
        if before != ["OLD", "", "", "", ""]:
            sys.exit("the server printed %r first, not the old message" % before)
        pid = server.pid
        patched = subprocess.run([welcome, "-C", str(game), "set", "--middle", "Bem-vindo", "ao",
                                  "Kelvra"], capture_output=True, timeout=DEADLINE)
        if patched.returncode != 0:
            sys.exit("kelvra-welcome set failed: " + patched.stderr.decode(errors="replace"))
        server.stdin.write(b"map start\n")
        server.stdin.flush()
        after = message()
        if after != ["", "Bem-vindo", "ao", "Kelvra", ""]:
            sys.exit("after the map load the server printed %r" % after)
        if server.poll() is not None or server.pid != pid:
            sys.exit("the server did not keep running")
        print("map-load.py: mvdsv (pid %d) printed the new message after \"map start\"" % pid)
        return 0
    finally:
        if server is not None:
            if server.poll() is None:
                try:
                    server.stdin.write(b"quit\n")
                    server.stdin.close()
                    server.wait(timeout=5)
                except (OSError, subprocess.TimeoutExpired):
                    server.kill()
                    server.wait()
            server.stdout.close()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
