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
    std::array<std::string, 5> fields;
    const char* balloon;
};

inline void PrintTo(const WindowPasteCase& row, std::ostream* out) {
    *out << row.name;
}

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
    WindowPasteCase{"TooLong",
                    4,
                    std::string(45, 'x'),
                    {"", "", "", "", std::string(40, 'x')},
                    "A linha 5 passou de 40 caracteres e foi cortada."},
};

// A character typed after "ab" in the first field: not taken, and why.
struct WindowRefusalCase {
    const char* name;
    const char* typed;  // UTF-8
    const char* balloon;
};

inline void PrintTo(const WindowRefusalCase& row, std::ostream* out) {
    *out << row.name;
}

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
