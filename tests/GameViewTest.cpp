// The game's view of a line: each stored byte from 0x80 up drawn as the one
// 0x80 lower, in bronze.
#include <gtest/gtest.h>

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
    EXPECT_TRUE(AsTheGameDraws(row.stored).bronze);
    EXPECT_EQ(ToUtf8(AsTheGameShows(stored, false)), row.shown);
    // An empty cell, in no colour, for what is not drawn.
    EXPECT_EQ(ToUtf8(AsTheGameShows(stored, true)),
              row.stored == UndrawnByte ? std::string(" ")
                                        : std::string("\x1b[33m") + row.shown + "\x1b[0m");
    EXPECT_EQ(FirstRecolouredCharacter(u"ok " + typed), typed.front());
    EXPECT_EQ(ToUtf8(GameViewText(typed.front())), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Characters, GameViewTable, ::testing::ValuesIn(testing::GameViewCases),
                         testing::GameViewCaseNames{});

TEST(GameView, PlainAsciiIsDrawnAsTypedAndColourRunsCloseWhereTheyEnd) {
    EXPECT_EQ(FirstRecolouredCharacter(u"Servidor #1 ~ok"), std::nullopt);
    EXPECT_FALSE(AsTheGameDraws('a').bronze);
    EXPECT_EQ(ToUtf8(AsTheGameShows("Ol\xE1, a\xE7\xE3o", false)), "Ola, agco");
    EXPECT_EQ(ToUtf8(AsTheGameShows("Ol\xE1, a\xE7\xE3o!", true)),
              "Ol\x1b[33m"
              "a\x1b[0m, a\x1b[33mgc\x1b[0mo!");
    // The game's symbols, bronze or not.
    EXPECT_EQ(ToUtf8(AsTheGameShows(std::string("\x01\x81", 2), false)), "\\x01\\x01");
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
