// How the game draws the stored bytes. QuakeWorld draws each byte with the
// glyph of the same index in its console font: 0x20-0x7E as ASCII, 0xA0-0xFE
// as bronze copies of them, and the rest as the game's own symbols (gold
// brackets and yellow digits, the separator bar, the slider, dots), which
// mods use on purpose. Two things depend on the client: ezquake draws
// nothing for 0xFF (an empty cell in its console, left out of a centred
// line), FTE the bronze glyph 0x7F; and both read colour codes, whose bytes take columns in the
// slot but no cell on the screen. The bytes are stored unchanged; this only tells the administrator
// what the players will read.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Windows1252.h"

namespace kelvra {

enum class GameClient { Ezquake, Fte };

enum class GlyphColour { White, Bronze, Gold };

struct GameGlyph {
    // A terminal's look-alike of the glyph: ASCII for the letters, a
    // symbol of the same shape for the game's own glyphs.
    char16_t lookAlike;
    GlyphColour colour;
    // False for a byte the client does not draw: an empty cell in its
    // console, left out of a line centred on the screen.
    bool drawn = true;
};

// The byte ezquake does not draw and FTE draws as the bronze glyph 0x7F.
inline constexpr unsigned char UndrawnByte = 0xFF;

// The glyph `client` draws for a stored byte.
GameGlyph AsTheGameDraws(unsigned char byte, GameClient client = GameClient::Ezquake);

// A code in a line that a client reads as markup: its bytes take columns
// in the slot, and the client draws them as no cell, or as one glyph.
struct ColourCode {
    // What it does, as its words say.
    enum class Kind {
        Colour,         // "&cRGB", "&r"; FTE's "^0"-"^9", "^xRGB", "^&FB"
        Blink,          // FTE's "^b"
        HalfAlpha,      // FTE's "^h"
        DefaultColour,  // FTE's "^d"
        StoreColour,    // FTE's "^s"
        RestoreColour,  // FTE's "^r"
        OtherCharset,   // FTE's "^m" and "^a": white drawn bronze after it
        Caret,          // FTE's "^^": one '^'
        Glyph,          // FTE's "^Uxxxx", "^{x...}", "^[", "^]": one glyph
    };
    std::size_t position;
    std::size_t length;
    // Which clients read it: ezquake's "&cRGB" and "&r" both (FTE with its
    // default ezcompat_markup 1), FTE's "^" markup (COM_ParseFunString in
    // its engine/common/common.c) FTE alone.
    bool ezquake;
    bool fte;
    Kind kind = Kind::Colour;
    // The glyph drawn in its place, for a Caret or a Glyph.
    char16_t shows = 0;
};

// The codes of a line, stored bytes or typed text, left to right, as each
// client reads them (a code the two read alike once; where their readings
// differ, each client's apart).
std::vector<ColourCode> FindColourCodes(std::string_view bytes);
std::vector<ColourCode> FindColourCodes(std::u16string_view text);

// What a colour code does to the line, in Portuguese, for the window's
// balloon and the command line's warning: «"&cf00" é um código de cor ...».
std::u16string ColourCodeText(std::u16string_view text, const ColourCode& code);

// The first character of `text` that the game draws differently from how it
// is typed (one stored from 0x80 up, or a glyph character of one of the
// game's symbols), if any.
std::optional<char16_t> FirstRecolouredCharacter(std::u16string_view text);

// The first character of each kind that the game draws otherwise than
// typed (a gold glyph, a symbol of its own, a bronze letter, a bronze space,
// a byte it does not draw), in the order they come in `text`.
std::vector<char16_t> RecolouredCharactersOfEachKind(std::u16string_view text);

// What the game shows for `character` (one FirstRecolouredCharacter finds;
// a glyph character named by its code point and byte), in Portuguese,
// for the window's balloon and the command line's warning: «No jogo, "ç"
// aparece como "g" em cor de bronze».
std::u16string GameViewText(char16_t character);

// Stored bytes as `client` draws them, for a terminal: each glyph as its
// look-alike, a byte the client does not draw as the console's empty cell
// (the console's case of ezquake's two: a centred line leaves it out), the
// colour codes it reads left out, up to a byte 0x00 (the end of the game's
// string), a line break (0x0A) as the game draws it, the rest of the line
// on a new one; with `colour`, bronze in the
// terminal's brown-yellow (ANSI SGR 33) and gold in bright yellow (SGR 93).
std::u16string AsTheGameShows(std::string_view bytes, bool colour,
                              GameClient client = GameClient::Ezquake);

// The terminal the view is printed on, as far as the view tells its three
// colours apart there (white, bronze, gold).
struct ViewTerminal {
    enum class Colours {
        None,
        // Eight colours and their bright ones: bronze in SGR 33 (brown on
        // the Linux console), gold in SGR 93.
        Basic,
        // 256 colours, as xterm and its kin draw them: in SGR 33 and 93 they
        // would look alike there. Bronze 130 (#af5f00), gold 220 (#ffd700).
        Palette256,
    };
    Colours colours = Colours::None;
    // Whether it draws more than ASCII; otherwise every look-alike is ASCII
    // ('<' '=' '>' for the separator, '|' '-' '|' '#' for the slider, '*'
    // for a dot, '?' for another symbol).
    bool unicode = true;
    // Without colours, a bronze glyph underlined and a gold one overlined
    // with combining characters (U+0332, U+0305), which take no column.
    bool marks = false;
};
std::u16string AsTheGameShows(std::string_view bytes, const ViewTerminal& terminal,
                              GameClient client = GameClient::Ezquake);

// One cell of a client's console, as the game view draws it in the game's
// font: the font's glyph, in the colour the line's codes gave it.
struct DrawnCell {
    // The glyph of the console font drawn there.
    unsigned char glyph = ' ';
    // An empty cell: a byte the client does not draw.
    bool empty = false;
    // The character a code drew in its place beyond the game's 256 (FTE's
    // "^U00e9"), which the game's font has no glyph for; 0 otherwise.
    char16_t beyondTheFont = 0;
    // What the client multiplies the glyph's colours by, out of 255 each:
    // ezquake's "&cRGB" gives R·16, FTE's codes their colour tables'.
    std::array<unsigned char, 3> tint{255, 255, 255};
    // FTE's "^h" and "^8": the glyph drawn half transparent.
    bool halfAlpha = false;
};

// Stored bytes as `client` draws them in its console, line by line: a
// byte 0x0A starts a new line, a byte 0x00 ends the whole (nothing after
// it reaches the screen), the codes it reads take no cell (a code that
// draws a glyph, one) and colour what follows.
std::vector<std::vector<DrawnCell>> CellsAsDrawn(std::string_view bytes, GameClient client);

// `text` with each character the game draws white from 0x20 to 0x7F made
// its bronze copy (the character of its byte + 0x80: "Bem" → "Âåí"), or,
// with `bronze` false, each bronze one from 0xA0 to 0xFF made white again;
// every other character as it is.
std::u16string Recoloured(std::u16string_view text, bool bronze);

// How many cells of its console `client` draws for stored bytes: the codes
// it reads take none (or one, for a code that draws a glyph), a byte it
// does not draw keeps its empty cell.
std::size_t CellsShown(std::string_view bytes, GameClient client);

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
