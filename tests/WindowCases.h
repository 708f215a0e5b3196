// What both windows must do with a paste and with a refused character,
// written out once for the Qt window's tests and the Win32 window's: each
// window's own test types or pastes the row its own way and compares.
#pragma once

#include <array>
#include <ostream>
#include <string>

namespace kelvra::testing {

// A paste into field `line` (0-based) of an empty window: what the five
// fields hold afterwards and the balloon ("" for none). UTF-8.
struct WindowPasteCase {
    const char* name;
    int line;
    std::string clipboard;
    // All five are listed, so a row also states which fields must stay untouched. A refusal
    // applies to the whole paste: in ATabRefusesTheWholePaste the line "bom" could be stored, yet
    // its field stays empty because the next line holds a tab.
    std::array<std::string, 5> fields;
    // The exact text. Several messages are joined by a space in a fixed order, as in
    // Utf8ReadAsCodePage850: the refusal, what the text seems to mean, then "Nada foi colado." A
    // refusal in a paste of several lines adds the line within the pasted text, not the field: the
    // tab row starts at field 2 and says "linha 2" because the tab is in the second pasted line.
    const char* balloon;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type; without it a failing row would be printed as raw bytes. It is inline because a header
// may be included by more than one source file.
inline void PrintTo(const WindowPasteCase& row, std::ostream* out) {
    *out << row.name;
}

// The array's size is deduced from the rows, so a new row needs no count changed. Bronze hints
// follow from the stored byte less 0x80: "ê" is 0xEA, and 0x6A is "j". GlyphCharacters has one
// hint for each kind of character, naming the first of its kind, so U+E011, U+E01E and U+E01F go
// unmentioned. In MoreLinesThanFields six lines start at field 3, two fit, and the balloon counts
// the other 4.
inline const std::array WindowPasteCases = {
    WindowPasteCase{"OneLineAndItsLineBreak",
                    0,
                    "Bem-vindo ao servidor\n",
                    {"Bem-vindo ao servidor", "", "", "", ""},
                    ""},
    WindowPasteCase{"ThreeLinesCrLf",
                    1,
                    "um\r\ndois\r\ntrês\r\n",
                    {"", "um", "dois", "três", ""},
                    "No jogo, \"ê\" aparece como \"j\" em cor de bronze."},
    WindowPasteCase{"AColourCode",
                    0,
                    "rock&roll",
                    {"rock&roll", "", "", "", ""},
                    "\"&r\" é um código de cor do ezquake e do FTE: ocupa 2 colunas na linha e "
                    "nenhuma na tela, então a linha não aparece centrada, e \"&r\" não aparece "
                    "como texto."},
    WindowPasteCase{"Utf8ReadAsWindows1252",
                    0,
                    "aÃ§Ã£o",
                    {"aÃ§Ã£o", "", "", "", ""},
                    "\"Ã§Ã£\" parece \"çã\" escrito em UTF-8 e lido como Windows-1252 (copie o "
                    "texto de novo de um arquivo salvo e aberto em UTF-8)."},
    WindowPasteCase{"Utf8ReadAsCodePage850",
                    0,
                    "a├º├úo",
                    {"", "", "", "", ""},
                    "O caractere \"├\" (U+251C) não existe no conjunto de caracteres da mensagem "
                    "(Windows-1252). \"├º├ú\" parece \"çã\" escrito em UTF-8 e lido como a "
                    "página de código 850 do console (copie o texto de novo de um arquivo salvo e "
                    "aberto em UTF-8). Nada foi colado."},
    WindowPasteCase{"MoreLinesThanFields",
                    3,
                    "a\nb\nc\nd\ne\nf",
                    {"", "", "", "a", "b"},
                    "4 linha(s) do texto colado não couberam e não foram coladas."},
    WindowPasteCase{"ATabRefusesTheWholePaste",
                    2,
                    "bom\ndia\tx",
                    {"", "", "", "", ""},
                    "O caractere de controle U+0009 não pode ser gravado na mensagem (linha 2 do "
                    "texto colado). Nada foi colado."},
    WindowPasteCase{"ACharacterWithoutACode",
                    0,
                    "Zażółć",
                    {"", "", "", "", ""},
                    "O caractere \"ż\" (U+017C) não existe no conjunto de caracteres da mensagem "
                    "(Windows-1252). Nada foi colado."},
    // FTE's glyph characters: the symbols as they are, the others as the
    // character of their byte.
    WindowPasteCase{"GlyphCharacters",
                    0,
                    "\uE010KTX\uE011 \uE01D\uE01E\uE01F \uE041\uE0E9",
                    {"\uE010KTX\uE011 \uE01D\uE01E\uE01F Aé", "", "", "", ""},
                    "No jogo, U+E010 (o byte \\x10) aparece como \"[\" dourado, um símbolo do "
                    "próprio jogo. No jogo, U+E01D (o byte \\x1d) aparece como um símbolo do "
                    "próprio jogo (\"╞\"). No jogo, \"é\" aparece como \"i\" em cor de bronze."},
    WindowPasteCase{"GlyphCharacterOfALineBreak",
                    1,
                    "ok\n\uE00A",
                    {"", "", "", "", ""},
                    "O caractere U+E00A representa o byte 0x0A, que quebra a linha, e não pode ser "
                    "gravado na mensagem (linha 2 do texto colado). Nada foi colado."},
    WindowPasteCase{"TooLong",
                    4,
                    std::string(45, 'x'),
                    {"", "", "", "", std::string(40, 'x')},
                    "A linha 5 passou de 40 caracteres e foi cortada."},
};

// A command of the fields' menu on field `line` holding `text` with the
// selection [start, start + length): "Colar escapes do QuakeC" of
// `clipboard`, Bronze, Branco, or a symbol of "Símbolos do jogo"; what the
// five fields hold afterwards, and the balloon ("" for none).
struct WindowCommandCase {
    // Decides which of the later members matter: PasteEscapes reads the clipboard, Symbol reads
    // the symbol byte, and Bronze and White work on the selection alone. Rows fill the members
    // they don't use with "" or 0.
    enum class Command { PasteEscapes, Bronze, White, Symbol };
    const char* name;
    int line;
    const char* text;
    // Counted in characters of the field, not in bytes of the UTF-8 text: WhiteOfTheSelection
    // selects all of "Âåí!" with a length of 4, though it takes 7 bytes.
    int start;
    // 0 means a bare caret at the start position. Pasting and Symbol then insert there, while
    // Bronze changes nothing and its balloon asks for a selection.
    int length;
    Command command;
    // The escapes are doubled for C++, so "\\s" is a backslash and an "s" on the clipboard, while
    // "\n" is a real line break that moves on to the next field.
    const char* clipboard;  // PasteEscapes
    // The byte to store, not a character: 0x10 has no printable character in Windows-1252 and
    // appears as U+E010, while 0x80 appears as "€".
    unsigned char symbol;   // Symbol
    // A command that fails leaves the earlier text in place: EscapeMalformed still expects "ok".
    std::array<std::string, 5> fields;
    const char* balloon;
};

inline void PrintTo(const WindowCommandCase& row, std::ostream* out) {
    *out << row.name;
}

using Command = WindowCommandCase::Command;
// Rows are positional, and two neighbouring ints are easily swapped: start comes before length.
// Bronze sets the high bit of each selected byte, so "Bem" (0x42 0x65 0x6D) becomes "Âåí" (0xC2
// 0xE5 0xED); White clears it again and leaves "!" (0x21) alone. In SymbolIntoAFullLine the symbol
// would be the 41st character, so it is cut and the field keeps its 40.
inline const std::array WindowCommandCases = {
    WindowCommandCase{"EscapesOfSymbolsAndBronze",
                      1,
                      "",
                      0,
                      0,
                      Command::PasteEscapes,
                      "\\[KTX\\] \\sBem\\s\n\\<\\-\\>\\x9d",
                      0,
                      {"", "\uE010KTX\uE011 Âåí", "\uE01D\uE01E\uE01F\uE09D", "", ""},
                      "No jogo, U+E010 (o byte \\x10) aparece como \"[\" dourado, um símbolo do "
                      "próprio jogo. No jogo, \"Â\" aparece como \"B\" em cor de bronze. No jogo, "
                      "U+E01D (o byte \\x1d) aparece como um símbolo do próprio jogo (\"╞\")."},
    WindowCommandCase{"EscapeMalformed",
                      0,
                      "ok",
                      2,
                      0,
                      Command::PasteEscapes,
                      "a\\qb",
                      0,
                      {"ok", "", "", "", ""},
                      "\"\\q\" não é um código de escape; os códigos são \\[ \\] \\0 a \\9 \\. "
                      "\\< \\- \\> \\( \\= \\) \\+ \\s \\b \\xHH \\{NNN} \\{xHH} \\uHHHH "
                      "\\UHHHHHHHH \\\\ \\n. Nada foi colado."},
    WindowCommandCase{"EscapeOfTheEnd",
                      0,
                      "",
                      0,
                      0,
                      Command::PasteEscapes,
                      "a\\{0}",
                      0,
                      {"", "", "", "", ""},
                      "O byte \\x00 acaba a mensagem do jogo, não pode ficar num campo desta "
                      "janela: grave-o com \"kelvra-welcome set --escapes\". Nada foi colado."},
    WindowCommandCase{"BronzeOfTheSelection",
                      2,
                      "Bem-vindo",
                      0,
                      3,
                      Command::Bronze,
                      "",
                      0,
                      {"", "", "Âåí-vindo", "", ""},
                      "No jogo, \"í\" aparece como \"m\" em cor de bronze."},
    WindowCommandCase{"WhiteOfTheSelection",
                      0,
                      "Âåí!",
                      0,
                      4,
                      Command::White,
                      "",
                      0,
                      {"Bem!", "", "", "", ""},
                      ""},
    WindowCommandCase{"BronzeWithoutASelection",
                      0,
                      "Bem",
                      3,
                      0,
                      Command::Bronze,
                      "",
                      0,
                      {"Bem", "", "", "", ""},
                      "Selecione o texto que vai ficar em cor de bronze no jogo."},
    WindowCommandCase{"SymbolAtTheCaret",
                      0,
                      "KTX",
                      0,
                      0,
                      Command::Symbol,
                      "",
                      0x10,
                      {"\uE010KTX", "", "", "", ""},
                      "No jogo, U+E010 (o byte \\x10) aparece como \"[\" dourado, um símbolo do "
                      "próprio jogo."},
    WindowCommandCase{"SymbolInPlaceOfTheSelection",
                      3,
                      "a-b",
                      1,
                      1,
                      Command::Symbol,
                      "",
                      0x1E,
                      {"", "", "", "a\uE01Eb", ""},
                      "No jogo, U+E01E (o byte \\x1e) aparece como um símbolo do próprio jogo "
                      "(\"═\")."},
    // A symbol of a byte with a character of its own is that character.
    WindowCommandCase{"SymbolOfACharacter",
                      4,
                      "",
                      0,
                      0,
                      Command::Symbol,
                      "",
                      0x80,
                      {"", "", "", "", "€"},
                      "No jogo, \"€\" aparece como um símbolo do próprio jogo (\"├\")."},
    WindowCommandCase{"SymbolIntoAFullLine",
                      0,
                      "0123456789012345678901234567890123456789",
                      40,
                      0,
                      Command::Symbol,
                      "",
                      0x11,
                      {"0123456789012345678901234567890123456789", "", "", "", ""},
                      "A linha 1 passou de 40 caracteres e foi cortada."},
};

// A character typed after "ab" in the first field: not taken, and why.
struct WindowRefusalCase {
    const char* name;
    // One character, but not always one unit: the row Astral takes four bytes here and a surrogate
    // pair in UTF-16, and its balloon must still name it once, as U+1F600.
    const char* typed;  // UTF-8
    // The refusal's sentence with a full stop, without the "Nada foi colado." that ends a refused
    // paste.
    const char* balloon;
};

inline void PrintTo(const WindowRefusalCase& row, std::ostream* out) {
    *out << row.name;
}

// Can be constexpr, unlike the two tables above, because its rows hold only pointers to literals
// and no std::string. The "ab" already in the field is not part of a row.
inline constexpr std::array WindowRefusalCases = {
    WindowRefusalCase{"NoCode", "日",
                      "O caractere \"日\" (U+65E5) não existe no conjunto de caracteres da "
                      "mensagem (Windows-1252)."},
    WindowRefusalCase{"NoBestFit", "ő",
                      "O caractere \"ő\" (U+0151) não existe no conjunto de caracteres da "
                      "mensagem (Windows-1252)."},
    WindowRefusalCase{"Astral", "\xF0\x9F\x98\x80",
                      "O caractere \"\xF0\x9F\x98\x80\" (U+1F600) não existe no conjunto de "
                      "caracteres da mensagem (Windows-1252)."},
    WindowRefusalCase{"C1Control", "\xC2\x81",
                      "O caractere de controle U+0081 não pode ser gravado na mensagem."},
};

}  // namespace kelvra::testing
