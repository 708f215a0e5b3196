// The game's view of a line: each stored byte drawn as the glyph of the
// same index, as each client draws it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "GameView.h"
#include "GameViewCases.h"
#include "Windows1252.h"

namespace kelvra {
namespace {

class GameViewTable : public ::testing::TestWithParam<testing::GameViewCase> {};

TEST_P(GameViewTable, StoredByteGlyphAndWords) {
    const auto& row = GetParam();
    const std::u16string typed = FromUtf8(row.typed);
    const std::string stored = ToWindows1252(typed);
    ASSERT_EQ(stored, std::string(1, static_cast<char>(row.stored)));
    EXPECT_EQ(AsTheGameDraws(row.stored).colour,
              row.gold ? GlyphColour::Gold : GlyphColour::Bronze);
    EXPECT_EQ(ToUtf8(AsTheGameShows(stored, false)), row.shown);
    // An empty cell, in no colour, for what is not drawn.
    EXPECT_EQ(ToUtf8(AsTheGameShows(stored, true)),
              row.stored == UndrawnByte
                  ? std::string(" ")
                  : std::string(row.gold ? "\x1b[93m" : "\x1b[33m") + row.shown + "\x1b[0m");
    EXPECT_EQ(FirstRecolouredCharacter(u"ok " + typed), typed.front());
    EXPECT_EQ(ToUtf8(GameViewText(typed.front())), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Characters, GameViewTable, ::testing::ValuesIn(testing::GameViewCases),
                         testing::GameViewCaseNames{});

TEST(GameView, PlainAsciiIsDrawnAsTypedAndColourRunsCloseWhereTheyEnd) {
    EXPECT_EQ(FirstRecolouredCharacter(u"Servidor #1 ~ok"), std::nullopt);
    EXPECT_EQ(AsTheGameDraws('a').colour, GlyphColour::White);
    EXPECT_EQ(ToUtf8(AsTheGameShows("Ol\xE1, a\xE7\xE3o", false)), "Ola, agco");
    EXPECT_EQ(ToUtf8(AsTheGameShows("Ol\xE1, a\xE7\xE3o!", true)),
              "Ol\x1b[33m"
              "a\x1b[0m, a\x1b[33mgc\x1b[0mo!");
}

// Each client's view of the glyphs mods use, and of what it reads as a
// colour code or leaves out.
struct ClientViewCase {
    const char* name;
    std::string bytes;
    const char* ezquake;
    const char* fte;
};

void PrintTo(const ClientViewCase& row, std::ostream* out) {
    *out << row.name;
}

class ClientView : public ::testing::TestWithParam<ClientViewCase> {};

TEST_P(ClientView, EachClientDrawsItsOwnWay) {
    const auto& row = GetParam();
    EXPECT_EQ(ToUtf8(AsTheGameShows(row.bytes, false, GameClient::Ezquake)), row.ezquake);
    EXPECT_EQ(ToUtf8(AsTheGameShows(row.bytes, false, GameClient::Fte)), row.fte);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ClientView,
    ::testing::Values(
        ClientViewCase{"GoldBracketsAndDigits", "\x10KTX\x11 \x90\x13\x9b\x91", "[KTX] [19]",
                       "[KTX] [19]"},
        ClientViewCase{"SeparatorAndSlider", "\x1d\x1e\x1e\x1f \x9d\x9f \x80\x81\x83\x82",
                       "╞══╡ ╞╡ ├─█┤", "╞══╡ ╞╡ ├─█┤"},
        ClientViewCase{"Dots", "\x05\x0e\x0f\x1c\x85\x8e\x8f\x9c", "••••••••", "••••••••"},
        ClientViewCase{"Bronze", "\xc2\xe5\xed\xad\xf6\xe9\xee\xe4\xef", "Bem-vindo", "Bem-vindo"},
        ClientViewCase{"Delete",
                       "a\x7f\xff"
                       "b",
                       "a← b", "a←←b"},
        ClientViewCase{"EzquakeColourCodes", "&cf00rock&rroll", "rockroll", "rockroll"},
        ClientViewCase{"FteColourCodes", "^1vermelho^7", "^1vermelho^7", "vermelho"},
        ClientViewCase{"NoCodes", "& && &c12 &cxyz ^ ^q", "& && &c12 &cxyz ^ ^q",
                       "& && &c12 &cxyz ^ ^q"},
        // FTE's own markup, as COM_ParseFunString (engine/common/common.c)
        // reads it; ezquake draws it all as text.
        ClientViewCase{"FteCaret", "1^^2", "1^^2", "1^2"},
        ClientViewCase{"FteCaretAtTheEnd", "a^", "a^", "a^"},
        ClientViewCase{"FteBlinkHalfAlphaDefault", "a^bb^hc^dd", "a^bb^hc^dd", "abcd"},
        ClientViewCase{"FteStoreAndRestore", "^sa^1b^rc", "^sa^1b^rc", "abc"},
        ClientViewCase{"FteRgb", "^xf00red ^xg!", "^xf00red ^xg!", "red g!"},
        ClientViewCase{"FteForeAndBackground", "^&F0warn ^&Zz", "^&F0warn ^&Zz", "warn ^&Zz"},
        ClientViewCase{"FteOtherCharset", "a^mbc^ad", "a^mbc^ad", "abcd"},
        ClientViewCase{"FteGlyphs", "^U0041^{42}^[x^]", "^U0041^{42}^[x^]", "AB[x]"},
        ClientViewCase{"TheStringEndsAtNul", std::string("ab\0cd", 5), "ab", "ab"},
        // The game goes on on a new line, and so does the view.
        ClientViewCase{"LineBreak", "ab\ncd", "ab\ncd", "ab\ncd"}),
    [](const auto& info) { return std::string(info.param.name); });

// FTE's "^m" and "^a" draw the white text after them from the bronze set,
// until the next.
TEST(GameView, FteDrawsTheOtherCharsetAfterItsCode) {
    EXPECT_EQ(ToUtf8(AsTheGameShows("a^mb c^ad", true, GameClient::Fte)),
              "a\x1b[33mb\x1b[0m \x1b[33mc\x1b[0md");
    EXPECT_EQ(ToUtf8(AsTheGameShows("a^mb", true, GameClient::Ezquake)), "a^mb");
}

TEST(GameView, GoldAndBronzeRunsEachTakeTheirColour) {
    EXPECT_EQ(ToUtf8(AsTheGameShows("\x10KTX\x11 \xc2", true)),
              "\x1b[93m[\x1b[0mKTX\x1b[93m]\x1b[0m \x1b[33mB\x1b[0m");
}

// Each terminal tells white, bronze and gold apart: xterm's 256 colours,
// where SGR 33 and 93 look alike; marks that take no column without
// colours; ASCII look-alikes where the terminal has nothing more.
TEST(GameView, EachTerminalTellsTheThreeColoursApart) {
    using Colours = ViewTerminal::Colours;
    const std::string bytes = "\x10KTX\x11 \xc2\x1d\x9e\x1f";
    EXPECT_EQ(
        ToUtf8(AsTheGameShows(bytes, ViewTerminal{.colours = Colours::Palette256})),
        "\x1b[38;5;220m[\x1b[0mKTX\x1b[38;5;220m]\x1b[0m \x1b[38;5;130mB\x1b[0m╞\x1b[38;5;130m═"
        "\x1b[0m╡");
    EXPECT_EQ(ToUtf8(AsTheGameShows(bytes, ViewTerminal{.marks = true})),
              "[\u0305KTX]\u0305 B\u0332╞═\u0332╡");
    EXPECT_EQ(ToUtf8(AsTheGameShows(bytes, ViewTerminal{.unicode = false})), "[KTX] B<=>");
    EXPECT_EQ(
        ToUtf8(AsTheGameShows("\x05\x80\x81\x82\x83\x7f\x8d\x01", ViewTerminal{.unicode = false})),
        "*|-|#<>?");
}

// Colour codes are found in stored bytes and in typed text alike, and said
// with the columns they take.
// Bronze from the window: the characters the game draws white, 0x20-0x7E,
// made their bronze copies (the byte + 0x80), and back; every other
// character as it is.
TEST(GameView, RecolouredIntoBronzeAndBack) {
    const struct {
        const char* typed;
        bool bronze;
        const char* recoloured;  // UTF-8
    } rows[] = {
        {"Bem-vindo!", true, "Âåí\u00ADöéîäï¡"},
        {"a b", true, "á\u00A0â"},
        {"€ ç ÿ", true, "€\u00A0ç\u00A0ÿ"},
        {"Âåí", false, "Bem"},
        {"é\u00A0ç", false, "i g"},
        {"ÿ € Bem", false, "ÿ € Bem"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ToUtf8(Recoloured(FromUtf8(row.typed), row.bronze)), row.recoloured) << row.typed;
    }
    // Back and forth gives the text again.
    const std::u16string text = FromUtf8("Regras: sem trapaça, 3 mapas!");
    const std::u16string white = Recoloured(text, false);
    EXPECT_EQ(Recoloured(Recoloured(white, true), false), white);
    EXPECT_EQ(ToWindows1252(Recoloured(u"A", true)), "\xC1");
}

TEST(GameView, ColourCodesAreFoundAndSaid) {
    const std::string line = "a&cF0a b&r ^9 &c12 ^x &&r";
    const auto codes = FindColourCodes(line);
    ASSERT_EQ(codes.size(), 5u);
    EXPECT_EQ(line.substr(codes[0].position, codes[0].length), "&cF0a");
    EXPECT_TRUE(codes[0].ezquake && codes[0].fte);
    EXPECT_EQ(line.substr(codes[1].position, codes[1].length), "&r");
    EXPECT_EQ(line.substr(codes[2].position, codes[2].length), "^9");
    EXPECT_FALSE(codes[2].ezquake);
    EXPECT_TRUE(codes[2].fte);
    // FTE reads "^x" without its three hex digits too, and hides it.
    EXPECT_EQ(line.substr(codes[3].position, codes[3].length), "^x");
    EXPECT_FALSE(codes[3].ezquake);
    EXPECT_EQ(line.substr(codes[4].position, codes[4].length), "&r");
    EXPECT_EQ(FindColourCodes(FromUtf8(line)).size(), codes.size());
    const std::u16string typed = u"ação&r";
    ASSERT_EQ(FindColourCodes(typed).size(), 1u);
    EXPECT_EQ(ToUtf8(ColourCodeText(typed, FindColourCodes(typed).front())),
              "\"&r\" é um código de cor do ezquake e do FTE: ocupa 2 colunas na linha e "
              "nenhuma na tela, então a linha não aparece centrada, e \"&r\" não aparece como "
              "texto");
}

// Plain letters: every character that has a plain form becomes printable
// ASCII, which the game draws in plain white; the rest is named.
struct PlainCase {
    const char* name;
    const char* typed;
    const char* plain;
    // The character refused in the plain text, if any.
    char32_t refused = 0;
};

void PrintTo(const PlainCase& row, std::ostream* out) {
    *out << row.name;
}

class Plain : public ::testing::TestWithParam<PlainCase> {};

TEST_P(Plain, LettersBecomeAsciiOrAreNamed) {
    const auto& row = GetParam();
    const std::u16string plain = PlainText(FromUtf8(row.typed));
    EXPECT_EQ(ToUtf8(plain), row.plain);
    const auto refused = FindNonPlainCharacter(plain);
    if (row.refused == 0) {
        EXPECT_EQ(refused, std::nullopt);
        for (const char16_t unit : plain) {
            EXPECT_TRUE(unit >= 0x20 && unit < 0x7F) << static_cast<unsigned>(unit);
        }
    } else {
        ASSERT_TRUE(refused.has_value());
        EXPECT_EQ(refused->character, row.refused);
        EXPECT_EQ(refused->reason, RefusedCharacter::Reason::NoPlainForm);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, Plain,
    ::testing::Values(PlainCase{"Portuguese", "Olá, ação! É ÇÃO", "Ola, acao! E CAO"},
                      PlainCase{"LettersWithoutDecomposition", "Ærø €uro “q” œ ß",
                                "AEro EURuro \"q\" oe ss"},
                      PlainCase{"Punctuation", "‘a’ – b — c… ™ •", "'a' - b - c... TM *"},
                      PlainCase{"Decomposed", "cafe\xCC\x81", "cafe"},
                      PlainCase{"NoPlainForm", "30°", "30°", U'°'},
                      PlainCase{"OutsideTheCodePage", "日本", "日本", U'日'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvra
