// What the game shows for each character a line may hold from 0x80 up:
// the character, its stored byte, the glyph ezquake draws (in bronze, or
// gold), and the window's balloon. Written out by hand from the game's
// console font, for the tests of the rule and of both front-ends.
#pragma once

#include <array>
#include <cstdio>
#include <ostream>
#include <string>

namespace kelvra::testing {

struct GameViewCase {
    const char* typed;  // UTF-8
    unsigned char stored;
    const char* shown;  // what --as-game prints for it
    const char* balloon;
    bool gold = false;
};

inline constexpr std::array GameViewCases = {
    GameViewCase{"á", 0xE1, "a", "No jogo, \"á\" aparece como \"a\" em cor de bronze"},
    GameViewCase{"à", 0xE0, "`", "No jogo, \"à\" aparece como \"`\" em cor de bronze"},
    GameViewCase{"â", 0xE2, "b", "No jogo, \"â\" aparece como \"b\" em cor de bronze"},
    GameViewCase{"ã", 0xE3, "c", "No jogo, \"ã\" aparece como \"c\" em cor de bronze"},
    GameViewCase{"é", 0xE9, "i", "No jogo, \"é\" aparece como \"i\" em cor de bronze"},
    GameViewCase{"ê", 0xEA, "j", "No jogo, \"ê\" aparece como \"j\" em cor de bronze"},
    GameViewCase{"í", 0xED, "m", "No jogo, \"í\" aparece como \"m\" em cor de bronze"},
    GameViewCase{"ó", 0xF3, "s", "No jogo, \"ó\" aparece como \"s\" em cor de bronze"},
    GameViewCase{"ô", 0xF4, "t", "No jogo, \"ô\" aparece como \"t\" em cor de bronze"},
    GameViewCase{"õ", 0xF5, "u", "No jogo, \"õ\" aparece como \"u\" em cor de bronze"},
    GameViewCase{"ú", 0xFA, "z", "No jogo, \"ú\" aparece como \"z\" em cor de bronze"},
    GameViewCase{"ç", 0xE7, "g", "No jogo, \"ç\" aparece como \"g\" em cor de bronze"},
    GameViewCase{"Á", 0xC1, "A", "No jogo, \"Á\" aparece como \"A\" em cor de bronze"},
    GameViewCase{"À", 0xC0, "@", "No jogo, \"À\" aparece como \"@\" em cor de bronze"},
    GameViewCase{"Â", 0xC2, "B", "No jogo, \"Â\" aparece como \"B\" em cor de bronze"},
    GameViewCase{"Ã", 0xC3, "C", "No jogo, \"Ã\" aparece como \"C\" em cor de bronze"},
    GameViewCase{"É", 0xC9, "I", "No jogo, \"É\" aparece como \"I\" em cor de bronze"},
    GameViewCase{"Ê", 0xCA, "J", "No jogo, \"Ê\" aparece como \"J\" em cor de bronze"},
    GameViewCase{"Í", 0xCD, "M", "No jogo, \"Í\" aparece como \"M\" em cor de bronze"},
    GameViewCase{"Ó", 0xD3, "S", "No jogo, \"Ó\" aparece como \"S\" em cor de bronze"},
    GameViewCase{"Ô", 0xD4, "T", "No jogo, \"Ô\" aparece como \"T\" em cor de bronze"},
    GameViewCase{"Õ", 0xD5, "U", "No jogo, \"Õ\" aparece como \"U\" em cor de bronze"},
    GameViewCase{"Ú", 0xDA, "Z", "No jogo, \"Ú\" aparece como \"Z\" em cor de bronze"},
    GameViewCase{"Ç", 0xC7, "G", "No jogo, \"Ç\" aparece como \"G\" em cor de bronze"},
    GameViewCase{"°", 0xB0, "0", "No jogo, \"°\" aparece como \"0\" em cor de bronze"},
    GameViewCase{"¹", 0xB9, "9", "No jogo, \"¹\" aparece como \"9\" em cor de bronze"},
    // Characters that show as nothing are named.
    GameViewCase{"\u00A0", 0xA0, " ",
                 "No jogo, o espaço não separável (U+00A0) aparece como um espaço"},
    GameViewCase{"\u00AD", 0xAD, "-",
                 "No jogo, o hífen condicional (U+00AD) aparece como \"-\" em cor de bronze"},
    // The one byte ezquake does not draw (the real client shows it: an
    // empty cell in the console, left out of a centred line); FTE draws the
    // bronze glyph 0x7F instead.
    GameViewCase{"ÿ", 0xFF, " ",
                 "No jogo, \"ÿ\" não aparece no ezquake: no console fica um espaço, e no centro "
                 "da tela fica de fora e a linha se desloca meio caractere; o FTE o desenha como "
                 "\"←\" em cor de bronze"},
    // 0x80-0x9F: the game's own symbols, the slider first, then much as
    // 0x00-0x1F: dots, the gold brackets and digits, the separator bar.
    GameViewCase{"€", 0x80, "├", "No jogo, \"€\" aparece como um símbolo do próprio jogo (\"├\")"},
    GameViewCase{"…", 0x85, "•", "No jogo, \"…\" aparece como um símbolo do próprio jogo (\"•\")"},
    GameViewCase{"‘", 0x91, "]",
                 "No jogo, \"‘\" aparece como \"]\" dourado, um símbolo do próprio jogo", true},
    GameViewCase{"—", 0x97, "5",
                 "No jogo, \"—\" aparece como \"5\" dourado, um símbolo do próprio jogo", true},
    // The last yellow digit, in both halves: 0x9B as its Windows-1252
    // character, 0x1B as its glyph character.
    GameViewCase{"›", 0x9B, "9",
                 "No jogo, \"›\" aparece como \"9\" dourado, um símbolo do próprio jogo", true},
    GameViewCase{"\uE01B", 0x1B, "9",
                 "No jogo, U+E01B (o byte \\x1b) aparece como \"9\" dourado, um símbolo do próprio "
                 "jogo",
                 true},
    GameViewCase{"Ÿ", 0x9F, "╡", "No jogo, \"Ÿ\" aparece como um símbolo do próprio jogo (\"╡\")"},
};

// A row by its stored byte, in ASCII: the same name at every build.
inline std::string GameViewCaseName(const GameViewCase& row) {
    char name[8];
    std::snprintf(name, sizeof name, "Byte%02X", row.stored);
    return name;
}

inline void PrintTo(const GameViewCase& row, std::ostream* out) {
    *out << GameViewCaseName(row) << " (" << row.typed << ")";
}

// For INSTANTIATE_TEST_SUITE_P.
struct GameViewCaseNames {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return GameViewCaseName(info.param);
    }
};

}  // namespace kelvra::testing
