#!/usr/bin/env python3
"""readme_decisions.py SOURCE_DIR: the README's table "Where each decision
is made" holds to the code: every file it names is there (a name may stand
for several: `patch/WelcomePatch.*`, `patch/FileLayer{Posix,Windows}.cpp`),
and every name it gives in code (`ChangeWelcomeMessage`,
`form::FieldFaceFor`, `KELVRA_ICON_SIZES`) is defined or used in one of its
row's files."""
import glob
import pathlib
import re
import sys


def files_of(root, spelled):
    """The files a path of the table names."""
    braces = re.match(r"^(.*)\{([^}]*)\}(.*)$", spelled)
    spellings = ([braces.group(1) + middle + braces.group(3)
                  for middle in braces.group(2).split(",")] if braces else [spelled])
    found = []
    for spelling in spellings:
        found += [pathlib.Path(p) for p in glob.glob(str(root / spelling))]
    return found


def is_build_tree(path):
    """A build's own folder in the source tree: build/, or Debian's obj-*."""
    return bool(path.parts) and (path.parts[0] == "build" or path.parts[0].startswith("obj-"))


def main():
    root = pathlib.Path(sys.argv[1])
    readme = (root / "README.md").read_text(encoding="utf-8")
    start = readme.index("| decision | its one place |")
    rows = []
    for line in readme[start:].splitlines()[2:]:
        if not line.startswith("|"):
            break
        rows.append(line)
    if len(rows) < 10:
        sys.exit("readme_decisions.py: the table has %d rows" % len(rows))
    failures = []
    for row in rows:
        place = row.split("|")[2]
        quoted = re.findall(r"`([^`]+)`", place)
        paths = [q for q in quoted if "/" in q]
        # Names in code: a capital, an underscore or a scope in them ("set",
        # a command, is none).
        names = [q for q in quoted if "/" not in q and re.fullmatch(r"[A-Za-z_][\w:]*", q)
                 and re.search(r"[A-Z_:]", q)]
        files = []
        for path in paths:
            named = files_of(root, path)
            if not named:
                failures.append("%s: no such file" % path)
            files += [f for f in named if f.is_file()]
            # A folder stands for its files.
            for folder in named:
                if folder.is_dir():
                    files += [f for f in folder.rglob("*") if f.is_file()]
        # A row naming no file names a build option: the CMake lists.
        if not paths:
            files = [f for f in root.rglob("CMakeLists.txt")
                     if not is_build_tree(f.relative_to(root))]
        texts = [f.read_text(encoding="utf-8", errors="replace") for f in files]
        for name in names:
            bare = name.split("::")[-1]
            if not any(re.search(r"\b%s\b" % re.escape(bare), text) for text in texts):
                failures.append("%s: not in %s" % (name, ", ".join(paths) or "the row's files"))
    if failures:
        sys.exit("readme_decisions.py: the README's table of decisions:\n  " +
                 "\n  ".join(failures))
    print("readme_decisions.py: %d rows, each name where the table says" % len(rows))


main()
