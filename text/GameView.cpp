/*
 * Works out how stored text will look in the game and rewrites text in plain letters. A character
 * goes to its stored byte through CodeOf, the byte to a glyph through AsTheGameDraws, and the
 * glyph to readable text through GlyphText; AsTheGameShows starts from bytes and so skips the
 * first step. PlainText replaces what has a plain spelling, and FindNonPlainCharacter can then
 * point at something that is left. Nothing is kept between calls.
 */
#include "GameView.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "CharacterSet.h"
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

std::u16string GlyphText(GameGlyph glyph) {
    // These codes are control characters in ASCII and would act on a terminal or vanish, so they
    // are written as escapes: code 0x05 becomes "\x05".
    if (glyph.code < 0x20 || glyph.code == 0x7F) {
        return ByteEscape(glyph.code);
    }
    return std::u16string(1, static_cast<char16_t>(glyph.code));
}

}  // namespace

std::optional<char16_t> FirstRecolouredCharacter(std::u16string_view text) {
    for (const char16_t character : text) {
        // The refusal test must come first, because CodeOf throws on a refused character. The text
        // is not composed here: "e" followed by a combining acute is seen as two units, the first
        // plain and the second refused, and neither is returned.
        if (!FindRefusedCharacter(std::u16string_view(&character, 1)) &&
            CodeOf(character) >= 0x80) {
            return character;
        }
    }
    return std::nullopt;
}

std::u16string GameViewText(char16_t character) {
    // For "ç" the byte 0xE7 loses its top bit and becomes 0x67, the glyph "g". A character the
    // rule refuses makes this line throw.
    const GameGlyph glyph = AsTheGameDraws(CodeOf(character));
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // a literal + std::u16string here.
    std::u16string text = u"No jogo, ";
    // Characters that show as nothing are named, not drawn between quotes.
    if (character == u'\u00A0') {
        text += u"o espaço não separável (U+00A0)";
    } else if (character == u'\u00AD') {
        text += u"o hífen condicional (U+00AD)";
    } else {
        text += u'"';
        text += character;
        text += u'"';
    }
    // Tested before the codes: "ÿ" is stored as 0xFF, whose code is 0x7F, and would otherwise
    // reach the last branch and be described as a bronze glyph.
    if (!glyph.drawn) {
        text +=
            u" não aparece: fica em branco, e no centro da tela a linha se desloca meio "
            u"caractere";
    } else if (glyph.code == u' ') {
        text += u" aparece como um espaço";
    } else if (glyph.code < 0x20) {
        // "€" comes here: its byte 0x80 gives code 0x00, shown as "\x00".
        text += u" aparece como um símbolo do próprio jogo (";
        text += GlyphText(glyph);
        text += u") em cor de bronze";
    } else {
        text += u" aparece como \"";
        text += GlyphText(glyph);
        text += u"\" em cor de bronze";
    }
    return text;
}

std::u16string AsTheGameShows(std::string_view bytes, bool colour) {
    std::u16string shown;
    // The colour the output is in at this point, not that of the current glyph. It turns true only
    // when `colour` is set, so without colour no escape sequence is written.
    bool inBronze = false;
    for (const char byte : bytes) {
        const GameGlyph glyph = AsTheGameDraws(static_cast<unsigned char>(byte));
        if (!glyph.drawn) {
            // The run is closed before the empty cell, so the space itself is uncoloured; a bronze
            // glyph after it opens a new run.
            if (inBronze) {
                shown += u"\x1b[0m";
                inBronze = false;
            }
            shown += u' ';
            continue;
        }
        // Escapes are written only where the colour changes: for the bytes of "ção" one goes
        // before the first glyph and a reset before the "o".
        if (colour && glyph.bronze != inBronze) {
            shown += glyph.bronze ? u"\x1b[33m" : u"\x1b[0m";
            inBronze = glyph.bronze;
        }
        shown += GlyphText(glyph);
    }
    // A run left open would colour whatever the terminal prints next.
    if (inBronze) {
        shown += u"\x1b[0m";
    }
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
