// How the game draws the stored bytes. QuakeWorld's console character set
// has 256 glyphs of its own: every byte from 0x80 up is drawn as the byte
// 0x80 lower, in the game's alternate (bronze) colour. So 0xA0-0xFE show as
// coloured copies of the printable 0x20-0x7E, and 0x80-0x9F as the game's
// own symbols, the twins of 0x00-0x1F. 0xFF (ÿ) is not drawn at all: the
// console shows an empty cell, and a line centred on the screen leaves it
// out and moves by half a cell. The bytes are stored unchanged; this only
// tells the administrator what the players will read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Windows1252.h"

namespace kelvra {

struct GameGlyph {
    // The glyph the game draws: 0x00-0x1F its own symbols, 0x20-0x7E ASCII.
    unsigned char code;
    bool bronze;
    // False for the one byte the client leaves out.
    bool drawn = true;
};

inline constexpr unsigned char UndrawnByte = 0xFF;

// The glyph the game draws for a stored byte.
constexpr GameGlyph AsTheGameDraws(unsigned char byte) {
    return {static_cast<unsigned char>(byte & 0x7F), byte >= 0x80, byte != UndrawnByte};
}

// The first character of `text` that the game draws differently from how it
// is typed (one stored from 0x80 up), if any.
std::optional<char16_t> FirstRecolouredCharacter(std::u16string_view text);

// What the game shows for `character` (stored from 0x80 up), in Portuguese,
// for the window's balloon and the command line's warning: «No jogo, "ç"
// aparece como "g" em cor de bronze».
std::u16string GameViewText(char16_t character);

// Stored bytes as the game draws them, for a terminal: each glyph as its
// ASCII character, the game's symbols as "\xNN" (their glyph code), and a
// byte the game does not draw as the console's empty cell, a space; with
// `colour`, bronze runs in the terminal's yellow (ANSI SGR 33).
std::u16string AsTheGameShows(std::string_view bytes, bool colour);

// `text` in plain letters, which the game draws in plain white: accents
// taken off (á → a, ç → c) and compatibility forms unfolded (… → ...,
// ™ → TM) by Unicode decomposition, typographic quotes and dashes as their
// ASCII ones, and the few letters without a decomposition spelled out
// (æ → ae, ß → ss, € → EUR). A character with no plain form stays as it is.
std::u16string PlainText(std::u16string_view text);

// The first character of `text` that is not printable ASCII: a control
// character, or one without a plain form (Reason::NoPlainForm).
std::optional<RefusedCharacter> FindNonPlainCharacter(std::u16string_view text);

}  // namespace kelvra
