#!/usr/bin/env bash
# glyph-face-current.sh PYTHON SOURCE_DIR VGA16 VGA8: the fields' glyph
# face in the tree (form/KelvraCampos.ttf) is what form/make_field_face.py
# makes now; otherwise it says how to make it again.
set -euo pipefail
python=$1 source=$2 vga16=$3 vga8=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$python" "$source/form/make_field_face.py" "$vga16" "$vga8" "$work/face.ttf"
if ! cmp -s "$work/face.ttf" "$source/form/KelvraCampos.ttf"; then
    echo "glyph-face-current.sh: form/KelvraCampos.ttf is not what form/make_field_face.py makes;" \
        "make it again: form/make_field_face.py $vga16 $vga8 form/KelvraCampos.ttf" >&2
    exit 1
fi
