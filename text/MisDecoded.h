// Text that went through the wrong code page on its way: UTF-8 read as
// Windows-1252 ("Ã§" for "ç") or as the console's code page 850 ("├º"),
// as a .bat saved in UTF-8 or a terminal set to another code page delivers
// it, or Windows-1252 read as code page 850 ("Olß" for "Olá"), as a .bat
// saved by Notepad as "ANSI" reaches the program. Such a line is still what
// the user gave; every front-end says what it looks like, in these words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvra {

enum class MisreadAs { Windows1252, CodePage850 };
enum class WrittenIn { Utf8, Windows1252 };

// A run of a line whose characters, as bytes of the code page they were
// read as, are the bytes of other characters in the code they were written
// in.
struct MisDecodedRun {
    std::size_t position;  // in UTF-16 units
    std::size_t length;
    std::u16string meant;  // the characters the bytes stand for as written
    MisreadAs readAs;
    WrittenIn writtenIn = WrittenIn::Utf8;
};

// The first such run of `line`, if any. UTF-8: at least one character
// beyond ASCII that UTF-8 encodes in two to four bytes and Windows-1252
// has (what an administrator types), but for a mark after an all-caps word
// ("«CLÃ»", "IRMÃ•"), which is what it seems.
// Failing that, Windows-1252 read as 850: characters that Windows-1252
// has, in a word, which read back are Portuguese letters ("Olß, aþÒo").
std::optional<MisDecodedRun> FindMisDecodedRun(std::u16string_view line);

// What the run looks like, for a warning or a balloon (no full stop):
// "\"Ã§\" parece \"ç\" escrito em UTF-8 e lido como Windows-1252".
std::u16string MisDecodedText(std::u16string_view line, const MisDecodedRun& run);

}  // namespace kelvra
