# Sourced by the tests: sample FILE [LINE...] writes a small qwprogs.dat as
# the game lays one out: some bytes, the 12-byte marker, 19 bytes more, then
# five 40-byte lines (each LINE, in the file's Windows-1252, centred; the
# others blank) with a line feed between, then some bytes again.
sample() (
    # Lengths in bytes.
    LC_ALL=C
    file=$1
    shift
    {
        printf 'bytes before the message\0\377'
        printf "Glarno's\n\324\357\324"
        printf '%019d' 0
        for line in 1 2 3 4 5; do
            text=${1-}
            [ $# -eq 0 ] || shift
            before=$(((40 - ${#text}) / 2))
            printf '%*s%s%*s' "$before" '' "$text" "$((40 - before - ${#text}))" ''
            [ "$line" = 5 ] || printf '\n'
        done
        printf '\0\377and bytes after it'
    } >"$file"
)
