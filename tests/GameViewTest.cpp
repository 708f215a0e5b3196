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
    EXPECT_EQ(ToUtf8(AsTheGameShows(stored, true)),
              std::string("\x1b[33m") + row.shown + "\x1b[0m");
    EXPECT_EQ(FirstRecolouredCharacter(u"ok " + typed), typed.front());
    EXPECT_EQ(ToUtf8(GameViewText(typed.front())), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Characters, GameViewTable, ::testing::ValuesIn(testing::GameViewCases));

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

TEST(GameView, AccentsComeOffLettersOnly) {
    EXPECT_EQ(ToUtf8(WithoutAccents(FromUtf8("Olá, ação! É ÇÃO"))), "Ola, acao! E CAO");
    // No accent to take off: left as they are, and still coloured in the game.
    EXPECT_EQ(ToUtf8(WithoutAccents(FromUtf8("ß æ € °"))), "ß æ € °");
}

}  // namespace
}  // namespace kelvra
