#include "GameView.h"

#include <algorithm>
#include <iterator>
#include <tuple>
#include <type_traits>
#include <utility>

#include "CharacterSet.h"
#include "GameGlyphs.h"
#include "Windows1252.h"

namespace kelvra {
namespace {

// The Windows-1252 code of a character the rule accepts.
unsigned char CodeOf(char16_t character) {
    // ToWindows1252 throws LineRefused for a character outside the rule, so callers must pass an
    // accepted one. For such a character it returns one byte, which makes front() valid: "ç" gives
    // 0xE7.
    return static_cast<unsigned char>(ToWindows1252(std::u16string_view(&character, 1)).front());
}

// Plain spellings of what Unicode decomposition leaves outside ASCII: letters
// with no decomposition, typographic punctuation, the euro sign.
constexpr std::pair<char16_t, std::u16string_view> PlainSpellings[] = {
    {u'Æ', u"AE"}, {u'æ', u"ae"}, {u'Ø', u"O"},  {u'ø', u"o"},   {u'ß', u"ss"},  {u'Œ', u"OE"},
    {u'œ', u"oe"}, {u'Ð', u"D"},  {u'ð', u"d"},  {u'Đ', u"D"},   {u'đ', u"d"},   {u'Þ', u"TH"},
    {u'þ', u"th"}, {u'Ł', u"L"},  {u'ł', u"l"},  {u'ı', u"i"},   {u'‘', u"'"},   {u'’', u"'"},
    {u'‚', u","},  {u'‛', u"'"},  {u'“', u"\""}, {u'”', u"\""},  {u'„', u"\""},  {u'‟', u"\""},
    {u'‐', u"-"},  {u'‒', u"-"},  {u'–', u"-"},  {u'—', u"-"},   {u'―', u"-"},   {u'‹', u"<"},
    {u'›', u">"},  {u'«', u"<<"}, {u'»', u">>"}, {u'•', u"*"},   {u'€', u"EUR"}, {u'⁄', u"/"},
    {u'×', u"x"},  {u'¡', u"!"},  {u'¿', u"?"},  {u'©', u"(C)"}, {u'®', u"(R)"}, {u'ˆ', u"^"},
    {u'˜', u"~"},
};

// A look-alike of each of the game's own symbols (GameGlyphs.h), a gold
// one's its character. The glyphs without a common shape (boxes of the
// menus) are all '▪'. Each is a character of the faces Windows' console
// draws with (WGL4's, which Consolas and Lucida Console have): "►", not
// "▸", for the arrow.
constexpr std::pair<SymbolShape, char16_t> ShapeLookAlikes[] = {
    {SymbolShape::Box, u'▪'},
    {SymbolShape::Dot, u'•'},
    {SymbolShape::Blank, u' '},
    {SymbolShape::RightArrow, u'►'},
    {SymbolShape::LeftArrow, u'←'},
    {SymbolShape::SeparatorStart, u'╞'},
    {SymbolShape::SeparatorMiddle, u'═'},
    {SymbolShape::SeparatorEnd, u'╡'},
    {SymbolShape::SliderStart, u'├'},
    {SymbolShape::SliderMiddle, u'─'},
    {SymbolShape::SliderEnd, u'┤'},
    {SymbolShape::SliderKnob, u'█'},
};

constexpr char16_t LookAlike(const SymbolGlyph& glyph) {
    if (glyph.shape == SymbolShape::Gold) {
        return static_cast<char16_t>(glyph.character);
    }
    for (const auto& [shape, lookAlike] : ShapeLookAlikes) {
        if (shape == glyph.shape) {
            return lookAlike;
        }
    }
    return u'?';
}

// Each look-alike beyond ASCII, for a terminal that draws ASCII alone.
constexpr std::pair<char16_t, char16_t> AsciiLookAlikes[] = {
    {u'╞', u'<'}, {u'═', u'='}, {u'╡', u'>'}, {u'├', u'|'}, {u'─', u'-'}, {u'┤', u'|'},
    {u'█', u'#'}, {u'•', u'*'}, {u'▪', u'?'}, {u'►', u'>'}, {u'←', u'<'},
};

char16_t AsciiLookAlike(char16_t lookAlike) {
    for (const auto& [unicode, ascii] : AsciiLookAlikes) {
        if (unicode == lookAlike) {
            return ascii;
        }
    }
    return lookAlike < 0x7F ? lookAlike : u'?';
}

std::u16string Quoted(char16_t glyph) {
    return std::u16string(u"\"") + glyph + u'"';
}

// The codes as `client` reads them, left to right. ezquake: "&c" and three
// hex digits, "&r", all that Draw_StringBase and Draw_ConsoleString (its
// gl_draw.c) read as codes. FTE, as COM_ParseFunString reads a string: those too
// (ezcompat_markup), and at a '^' its own markup; a '^' it does not read is
// drawn as itself. Not read here: FTE's links' hidden part ("^[text\\info^]"
// hides "\\info") and its "^`u8:" runs.
// A hex digit's value, or -1, of a stored byte or a typed unit.
template <typename Unit>
int HexValue(Unit unit) {
    return HexDigitValue(static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(unit)));
}

template <typename Unit>
std::vector<ColourCode> CodesAsReadBy(std::basic_string_view<Unit> text, GameClient client) {
    const auto hexValue = [](Unit unit) { return HexValue(unit); };
    const auto isHex = [](Unit unit) { return HexValue(unit) >= 0; };
    // FTE's isextendedcode: a digit, an upper-case hex letter, or '-'.
    const auto isExtended = [](Unit unit) {
        return (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'F') || unit == '-';
    };
    using Kind = ColourCode::Kind;
    // FTE's codes of one letter after the '^', each taking the two bytes.
    constexpr std::pair<char, Kind> Letters[] = {
        {'b', Kind::Blink},        {'h', Kind::HalfAlpha},     {'d', Kind::DefaultColour},
        {'s', Kind::StoreColour},  {'r', Kind::RestoreColour}, {'m', Kind::OtherCharset},
        {'a', Kind::OtherCharset},
    };
    const bool fte = client == GameClient::Fte;
    std::vector<ColourCode> codes;
    const auto add = [&](std::size_t at, std::size_t length, Kind kind, char16_t shows = 0) {
        codes.push_back({at, length, !fte, fte, kind, shows});
    };
    for (std::size_t at = 0; at + 1 < text.size();) {
        const Unit first = text[at];
        const Unit second = text[at + 1];
        const std::size_t left = text.size() - at;
        const std::size_t before = codes.size();
        if (fte && first == '^') {
            const auto letter =
                std::find_if(std::begin(Letters), std::end(Letters),
                             [second](const auto& entry) { return Unit(entry.first) == second; });
            if (second >= '0' && second <= '9') {
                add(at, 2, Kind::Colour);
            } else if (second == '&' && left >= 4 && isExtended(text[at + 2]) &&
                       isExtended(text[at + 3])) {
                add(at, 4, Kind::Colour);
            } else if (second == 'x') {
                // Three hex digits or not, "^x" is read: it hides the rest.
                const bool rgb =
                    left >= 5 && isHex(text[at + 2]) && isHex(text[at + 3]) && isHex(text[at + 4]);
                add(at, rgb ? 5 : 2, Kind::Colour);
            } else if (letter != std::end(Letters)) {
                add(at, 2, letter->second);
            } else if (second == '^') {
                add(at, 2, Kind::Caret, u'^');
            } else if (second == '[' || second == ']') {
                add(at, 2, Kind::Glyph, static_cast<char16_t>(second));
            } else if (second == 'U' && left >= 6) {
                unsigned point = 0;
                // FTE reads a digit that is no hex digit as 0.
                for (std::size_t digit = 2; digit < 6; ++digit) {
                    point = point * 16 + unsigned(std::max(hexValue(text[at + digit]), 0));
                }
                add(at, 6, Kind::Glyph, static_cast<char16_t>(point));
            } else if (second == '{') {
                std::size_t length = 2;
                unsigned long point = 0;
                while (at + length < text.size() && isHex(text[at + length])) {
                    point = point * 16 + unsigned(hexValue(text[at + length]));
                    point = std::min(point, 0x110000UL);
                    ++length;
                }
                if (at + length < text.size() && text[at + length] == '}') {
                    ++length;
                }
                add(at, length, Kind::Glyph,
                    point > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(point));
            }
        }
        if (codes.size() == before) {
            if (first == '&' && second == 'c' && left >= 5 && isHex(text[at + 2]) &&
                isHex(text[at + 3]) && isHex(text[at + 4])) {
                add(at, 5, Kind::Colour);
            } else if (first == '&' && second == 'r') {
                add(at, 2, Kind::Colour);
            } else {
                ++at;
                continue;
            }
        }
        at += codes.back().length;
    }
    return codes;
}

template <typename Unit>
std::vector<ColourCode> ColourCodesOf(std::basic_string_view<Unit> text) {
    std::vector<ColourCode> codes = CodesAsReadBy(text, GameClient::Ezquake);
    for (const ColourCode& fte : CodesAsReadBy(text, GameClient::Fte)) {
        const auto same = std::find_if(codes.begin(), codes.end(), [&fte](const ColourCode& code) {
            return code.position == fte.position && code.length == fte.length &&
                   code.kind == fte.kind;
        });
        if (same != codes.end()) {
            same->fte = true;
        } else {
            codes.push_back(fte);
        }
    }
    std::stable_sort(codes.begin(), codes.end(),
                     [](const ColourCode& one, const ColourCode& other) {
                         return one.position < other.position;
                     });
    return codes;
}

}  // namespace

GameGlyph AsTheGameDraws(unsigned char byte, GameClient client) {
    const GlyphColour plain = byte >= 0x80 ? GlyphColour::Bronze : GlyphColour::White;
    const auto symbol = SymbolGlyphOf(byte);
    if (!symbol) {
        return {static_cast<char16_t>(byte & 0x7F), plain};
    }
    // ezquake draws no glyph for 0xFF; FTE draws it.
    return {LookAlike(*symbol), symbol->shape == SymbolShape::Gold ? GlyphColour::Gold : plain,
            byte != UndrawnByte || client == GameClient::Fte};
}

std::vector<ColourCode> FindColourCodes(std::string_view bytes) {
    return ColourCodesOf(bytes);
}

std::vector<ColourCode> FindColourCodes(std::u16string_view text) {
    return ColourCodesOf(text);
}

std::u16string ColourCodeText(std::u16string_view text, const ColourCode& code) {
    using Kind = ColourCode::Kind;
    const std::u16string_view shown = text.substr(code.position, code.length);
    const std::u16string_view who = code.ezquake && code.fte ? u"do ezquake e do FTE"
                                    : code.ezquake           ? u"do ezquake"
                                                             : u"do FTE";
    std::u16string words(1, u'"');
    words += shown;
    words += u"\" ";
    if (code.kind == Kind::Colour) {
        words += u"é um código de cor ";
        words += who;
    } else if (code.kind == Kind::Caret) {
        words += u"é como o FTE escreve \"^\"";
    } else {
        words += u"é um código ";
        words += who;
        switch (code.kind) {
            case Kind::Blink:
                words += u" que faz o texto piscar";
                break;
            case Kind::HalfAlpha:
                words += u" que deixa o texto meio transparente";
                break;
            case Kind::DefaultColour:
                words += u" que volta à cor padrão";
                break;
            case Kind::StoreColour:
                words += u" que guarda a cor atual";
                break;
            case Kind::RestoreColour:
                words += u" que volta à cor guardada";
                break;
            case Kind::OtherCharset:
                words += u" que desenha em bronze o texto branco que vem depois";
                break;
            default:
                words += u" que desenha um caractere só (";
                words += Quoted(code.shows);
                words += u")";
                break;
        }
    }
    words += u": ocupa ";
    const std::string columns = std::to_string(code.length);
    words += std::u16string(columns.begin(), columns.end());
    words += code.shows != 0 ? u" colunas na linha e uma na tela"
                             : u" colunas na linha e nenhuma na tela";
    words += u", então a linha não aparece centrada, e \"";
    words += shown;
    words += u"\" não aparece como texto";
    return words;
}

std::optional<char16_t> FirstRecolouredCharacter(std::u16string_view text) {
    for (const char16_t character : text) {
        if (FindRefusedCharacter(std::u16string_view(&character, 1))) {
            continue;
        }
        // A glyph character's byte may be one of the game's symbols too.
        const unsigned char byte = CodeOf(character);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F) {
            return character;
        }
    }
    return std::nullopt;
}

std::vector<char16_t> RecolouredCharactersOfEachKind(std::u16string_view text) {
    // The glyph's family: a byte not drawn, a bronze space, the gold
    // brackets, the yellow digits, the separator, the slider, the dots,
    // each other symbol on its own, the bronze letters.
    const auto kind = [](char16_t character) -> int {
        const unsigned char byte = CodeOf(character);
        const GameGlyph glyph = AsTheGameDraws(byte);
        const std::u16string_view separator = u"╞═╡";
        const std::u16string_view slider = u"├─┤█";
        if (!glyph.drawn) {
            return 0;
        }
        if (glyph.lookAlike == u' ') {
            return 1;
        }
        if (glyph.colour == GlyphColour::Gold) {
            return glyph.lookAlike >= u'0' && glyph.lookAlike <= u'9' ? 2 : 3;
        }
        if ((byte & 0x7F) >= 0x20 && byte != 0xFF && (byte & 0x7F) != 0x7F) {
            return 4;
        }
        if (separator.find(glyph.lookAlike) != separator.npos) {
            return 5;
        }
        if (slider.find(glyph.lookAlike) != slider.npos) {
            return 6;
        }
        return 7 + glyph.lookAlike;
    };
    std::vector<char16_t> found;
    std::vector<int> kinds;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto recoloured = FirstRecolouredCharacter(text.substr(at, 1));
        if (recoloured && std::find(kinds.begin(), kinds.end(), kind(*recoloured)) == kinds.end()) {
            kinds.push_back(kind(*recoloured));
            found.push_back(*recoloured);
        }
    }
    return found;
}

std::u16string GameViewText(char16_t character) {
    const unsigned char byte = CodeOf(character);
    const GameGlyph glyph = AsTheGameDraws(byte);
    std::u16string text = u"No jogo, ";
    // Characters that show as nothing are named, not drawn between quotes.
    if (character == u'\u00A0') {
        text += u"o espaço não separável (U+00A0)";
    } else if (character == u'\u00AD') {
        text += u"o hífen condicional (U+00AD)";
    } else if (GlyphCharacterByte(character)) {
        // Few faces draw them: named, with the byte they stand for.
        text += CodePointName(character) + u" (o byte " + ByteEscape(byte) + u")";
    } else {
        text += Quoted(character);
    }
    if (!glyph.drawn) {
        text +=
            u" não aparece no ezquake: no console fica um espaço, e no centro da tela fica de "
            u"fora e a linha se desloca meio caractere; o FTE o desenha como ";
        text += Quoted(AsTheGameDraws(byte, GameClient::Fte).lookAlike);
        text += u" em cor de bronze";
    } else if (glyph.lookAlike == u' ') {
        text += u" aparece como um espaço";
    } else if (glyph.colour == GlyphColour::Gold) {
        text += u" aparece como ";
        text += Quoted(glyph.lookAlike);
        text += u" dourado, um símbolo do próprio jogo";
    } else if ((byte & 0x7F) < 0x20) {
        text += u" aparece como um símbolo do próprio jogo (";
        text += Quoted(glyph.lookAlike);
        text += u")";
    } else {
        text += u" aparece como ";
        text += Quoted(glyph.lookAlike);
        text += u" em cor de bronze";
    }
    return text;
}

std::u16string AsTheGameShows(std::string_view bytes, bool colour, GameClient client) {
    return AsTheGameShows(bytes,
                          ViewTerminal{.colours = colour ? ViewTerminal::Colours::Basic
                                                         : ViewTerminal::Colours::None},
                          client);
}

namespace {

using Tint = std::array<unsigned char, 3>;
constexpr Tint White{255, 255, 255};

// FTE's sixteen console colours (consolecolours in its console.c), and the
// one each of "^0"-"^9" picks (q3codemasks): red is its light red 12.
constexpr Tint FteColours[16] = {
    {0, 0, 0},     {0, 0, 171},     {0, 171, 0},    {0, 171, 171},   {171, 0, 0},   {171, 0, 171},
    {171, 84, 0},  {171, 171, 171}, {84, 84, 84},   {84, 84, 255},   {84, 255, 84}, {84, 255, 255},
    {255, 84, 84}, {255, 84, 255},  {255, 255, 84}, {255, 255, 255},
};
constexpr int FteDigitColours[10] = {0, 12, 10, 14, 9, 11, 13, 15, 15, 7};

// The colour of three hex digits at `at`, each as `step` times its value:
// ezquake's "&cRGB" takes R·16 (Draw_StringBase), FTE's four bits R·17.
Tint HexTint(std::string_view bytes, std::size_t at, int step) {
    Tint tint{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        tint[channel] = static_cast<unsigned char>(HexValue(bytes[at + channel]) * step);
    }
    return tint;
}

// The glyph drawn for a character that a code draws.
DrawnCell CellShowing(char16_t shown) {
    if (shown < 0x80) {
        return {.glyph = static_cast<unsigned char>(shown)};
    }
    // FTE's own range for the game's glyphs: U+E000 and the byte.
    if (shown >= 0xE000 && shown <= 0xE0FF) {
        return {.glyph = static_cast<unsigned char>(shown - 0xE000)};
    }
    return {.glyph = '?', .beyondTheFont = shown};
}

}  // namespace

std::vector<std::vector<DrawnCell>> CellsAsDrawn(std::string_view bytes, GameClient client) {
    using Kind = ColourCode::Kind;
    const bool fte = client == GameClient::Fte;
    std::vector<const ColourCode*> codeAt(bytes.size(), nullptr);
    std::vector<bool> read(bytes.size(), false);
    const std::vector<ColourCode> codes = FindColourCodes(bytes);
    for (const ColourCode& code : codes) {
        if (fte ? code.fte : code.ezquake) {
            std::fill_n(read.begin() + static_cast<std::ptrdiff_t>(code.position), code.length,
                        true);
            codeAt[code.position] = &code;
        }
    }
    std::vector<std::vector<DrawnCell>> lines(1);
    // What the codes read so far give: the colour, FTE's half transparency,
    // its second set (white drawn bronze) and its stack of kept colours.
    Tint tint = White;
    bool halfAlpha = false;
    bool otherCharset = false;
    std::vector<std::pair<Tint, bool>> kept;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        // The string ends there: nothing after it reaches the screen.
        if (byte == 0x00) {
            break;
        }
        if (byte == '\n') {
            lines.emplace_back();
            continue;
        }
        DrawnCell cell{.glyph = byte};
        if (read[at]) {
            const ColourCode* code = codeAt[at];
            if (code == nullptr) {
                continue;
            }
            const char second = bytes[at + 1];
            switch (code->kind) {
                case Kind::Colour:
                    if (bytes[at] == '&') {
                        tint = second == 'r' ? White : HexTint(bytes, at + 2, fte ? 17 : 16);
                    } else if (second >= '0' && second <= '9') {
                        tint = FteColours[FteDigitColours[second - '0']];
                        halfAlpha = second == '8';
                    } else if (second == '&') {
                        const int foreground = HexValue(bytes[at + 2]);
                        tint = foreground < 0 ? White : FteColours[foreground];
                    } else if (code->length == 5) {
                        tint = HexTint(bytes, at + 2, 17);
                    }
                    break;
                case Kind::HalfAlpha:
                    halfAlpha = !halfAlpha;
                    break;
                case Kind::DefaultColour:
                    tint = White;
                    halfAlpha = false;
                    break;
                case Kind::StoreColour:
                    // FTE keeps four.
                    if (kept.size() < 4) {
                        kept.emplace_back(tint, halfAlpha);
                    }
                    break;
                case Kind::RestoreColour:
                    if (!kept.empty()) {
                        std::tie(tint, halfAlpha) = kept.back();
                        kept.pop_back();
                    }
                    break;
                case Kind::OtherCharset:
                    otherCharset = !otherCharset;
                    break;
                case Kind::Blink:
                    break;
                case Kind::Caret:
                case Kind::Glyph:
                    cell = CellShowing(code->shows);
                    break;
            }
            if (code->shows == 0) {
                continue;
            }
        }
        if (otherCharset && cell.glyph > ' ' && cell.glyph < 0x7F && cell.beyondTheFont == 0) {
            cell.glyph |= 0x80;
        }
        cell.empty = !AsTheGameDraws(byte, client).drawn && !read[at];
        cell.tint = tint;
        cell.halfAlpha = halfAlpha;
        lines.back().push_back(cell);
    }
    return lines;
}

std::u16string AsTheGameShows(std::string_view bytes, const ViewTerminal& terminal,
                              GameClient client) {
    const bool colour = terminal.colours != ViewTerminal::Colours::None;
    const bool palette = terminal.colours == ViewTerminal::Colours::Palette256;
    std::u16string shown;
    GlyphColour current = GlyphColour::White;
    const auto paint = [&](GlyphColour wanted) {
        if (!colour || wanted == current) {
            return;
        }
        shown += wanted == GlyphColour::White    ? u"\x1b[0m"
                 : wanted == GlyphColour::Bronze ? (palette ? u"\x1b[38;5;130m" : u"\x1b[33m")
                                                 : (palette ? u"\x1b[38;5;220m" : u"\x1b[93m");
        current = wanted;
    };
    const auto draw = [&](GameGlyph glyph) {
        // A space shows no colour: runs close before it, and before a line
        // break.
        const bool blank = glyph.lookAlike == u' ' || glyph.lookAlike == u'\n';
        paint(blank && glyph.colour == GlyphColour::White ? GlyphColour::White : glyph.colour);
        shown += terminal.unicode ? glyph.lookAlike : AsciiLookAlike(glyph.lookAlike);
        if (terminal.marks && !blank && glyph.colour != GlyphColour::White) {
            shown += glyph.colour == GlyphColour::Bronze ? u'\u0332' : u'\u0305';
        }
    };
    bool first = true;
    for (const std::vector<DrawnCell>& line : CellsAsDrawn(bytes, client)) {
        // The game starts a new line there, and so does the view.
        if (!first) {
            draw({u'\n', GlyphColour::White});
        }
        first = false;
        for (const DrawnCell& cell : line) {
            // The console's empty cell (a line centred on the screen leaves
            // it out instead).
            draw(cell.empty                ? GameGlyph{u' ', GlyphColour::White}
                 : cell.beyondTheFont != 0 ? GameGlyph{cell.beyondTheFont, GlyphColour::White}
                                           : AsTheGameDraws(cell.glyph, client));
        }
    }
    paint(GlyphColour::White);
    return shown;
}

namespace {

// `text` with each character of the table spelled out.
std::u16string Spelled(std::u16string_view text) {
    std::u16string spelled;
    // One pass is enough, since the spellings are ASCII and hold no character of the table.
    // Unlisted units, surrogates included, pass through unchanged.
    for (const char16_t unit : text) {
        const auto entry =
            std::find_if(std::begin(PlainSpellings), std::end(PlainSpellings),
                         [unit](const auto& candidate) { return candidate.first == unit; });
        if (entry != std::end(PlainSpellings)) {
            spelled += entry->second;
        } else {
            spelled += unit;
        }
    }
    return spelled;
}

}  // namespace

std::u16string Recoloured(std::u16string_view text, bool bronze) {
    std::u16string recoloured;
    for (const char16_t character : text) {
        if (FindRefusedCharacter(std::u16string_view(&character, 1))) {
            recoloured += character;
            continue;
        }
        const unsigned char byte = CodeOf(character);
        const bool changes = bronze ? byte >= 0x20 && byte < 0x7F : byte >= 0xA0 && byte < 0xFF;
        if (!changes) {
            recoloured += character;
            continue;
        }
        const char other = static_cast<char>(bronze ? byte + 0x80 : byte - 0x80);
        recoloured += FromWindows1252(std::string_view(&other, 1));
    }
    return recoloured;
}

std::size_t CellsShown(std::string_view bytes, GameClient client) {
    return AsTheGameShows(bytes, ViewTerminal{}, client).size();
}

std::u16string PlainText(std::u16string_view text) {
    // Spelled out before the decomposition too: systems decompose the
    // letters without one differently (Wine drops "ø").
    std::u16string plain;
    for (const char16_t unit :
         charset::Normalized(Spelled(text), charset::Form::CompatibilityDecomposed)) {
        if (!charset::IsNonSpacingMark(unit)) {
            plain += unit;
        }
    }
    // The second spelling catches letters that the decomposition uncovers: "ǿ" splits into "ø" and
    // an accent, the accent is dropped, and "ø" becomes "o" only here. Composing last rejoins what
    // was split without non-spacing marks, such as Hangul syllables.
    return Composed(Spelled(plain));
}

std::optional<RefusedCharacter> FindNonPlainCharacter(std::u16string_view text) {
    if (auto refused = FindRefusedCharacter(text)) {
        // Control characters keep their own reason; only a missing code is reworded as a missing
        // plain form.
        if (refused->reason == RefusedCharacter::Reason::NotInCharacterSet) {
            refused->reason = RefusedCharacter::Reason::NoPlainForm;
        }
        return refused;
    }
    // Reached only when nothing was refused, so there are no control characters or surrogate pairs
    // left and each unit is a whole character.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] >= 0x80) {
            return RefusedCharacter{text[at], RefusedCharacter::Reason::NoPlainForm, at};
        }
    }
    return std::nullopt;
}

}  // namespace kelvra
