// The game's glyphs written as QuakeC authors write them in string
// literals, with the escapes of the FTE QuakeC compiler's current lexer
// (QCC_PR_LexString and QCC_PR_LexEscapedCodepoint, in fteqw's
// engine/qclib/qcc_pr_lex.c), so that a line copied from a mod's source
// stores the same bytes here:
//
//   \[ \]         0x10 0x11      gold brackets
//   \0 ... \9     0x12 ... 0x1B  yellow digits
//   \.            0x1C           dot; 0x9C in a bronze run
//   \< \- \>      0x1D 0x1E 0x1F separator: start, middle, end
//   \( \= \) \+   0x80 ... 0x83  slider: start, middle, end, box
//   \s or \b      toggles bronze: each character after it stored from 0x20
//                 to 0x7F but '#' gets 0x80 added, until the next \s or \b
//   \xH \xHH \XHH \{NNN} \{xHH}  the byte itself (\{} is 0x00)
//   \uHHHH \UHHHHHHHH             the code point's UTF-8 bytes
//   \\ \n \" \' \t \r \a \v \f   0x5C 0x0A 0x22 0x27 0x09 0x0D 0x07 0x0B 0x0C
//   \# \?                         0x23 0x3F
//
// As the compiler does, bronze colours the characters typed, never a byte
// spelled as an escape but \. . Debian's FTEQCC (of Debian 12 and 13) lacks
// \. \( \= \) \+ \{xHH} \u \U \# \? and a one-digit \x: what is written
// never uses them.
#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvra {

// A malformed escape; what() says which and why, in Portuguese (UTF-8).
class EscapeRefused : public std::invalid_argument {
  public:
    EscapeRefused(std::size_t position, const std::string& words)
        : std::invalid_argument(words), position_(position) {}
    // Index, in UTF-16 units, of the escape's backslash.
    std::size_t position() const noexcept { return position_; }

  private:
    std::size_t position_;
};

// The bytes of `line`, written in escapes. Each run of characters between
// escapes becomes what `characters` makes of it (the character rule: it
// throws for a character that cannot be stored). Throws EscapeRefused.
std::string FromEscapes(std::u16string_view line,
                        const std::function<std::string(std::u16string_view)>& characters);

// `bytes` written in escapes, in printable ASCII alone (so it survives any
// terminal, editor or chat), such that FromEscapes gives them back, for
// every byte value, and that every FTEQCC compiles to them: bronze runs as
// \s...\s, the game's symbols by the names every FTEQCC knows, any other
// byte that is no printable ASCII as \xHH.
std::string ToEscapes(std::string_view bytes);

}  // namespace kelvra
