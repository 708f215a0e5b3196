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
    const QString typed = QString::fromUtf8(row.typed);
    const std::string stored = ToWindows1252(typed);
    ASSERT_EQ(stored, std::string(1, static_cast<char>(row.stored)));
    EXPECT_TRUE(AsTheGameDraws(row.stored).bronze);
    EXPECT_EQ(AsTheGameShows(stored, false).toStdString(), row.shown);
    EXPECT_EQ(AsTheGameShows(stored, true).toStdString(),
              std::string("\x1b[33m") + row.shown + "\x1b[0m");
    EXPECT_EQ(FirstRecolouredCharacter(QStringLiteral("ok ") + typed), typed.front());
    EXPECT_EQ(GameViewText(typed.front()).toStdString(), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Characters, GameViewTable, ::testing::ValuesIn(testing::GameViewCases));

TEST(GameView, PlainAsciiIsDrawnAsTypedAndColourRunsCloseWhereTheyEnd) {
    EXPECT_EQ(FirstRecolouredCharacter(QStringLiteral("Servidor #1 ~ok")), std::nullopt);
    EXPECT_FALSE(AsTheGameDraws('a').bronze);
    EXPECT_EQ(AsTheGameShows("Ol\xE1, a\xE7\xE3o", false).toStdString(), "Ola, agco");
    EXPECT_EQ(AsTheGameShows("Ol\xE1, a\xE7\xE3o!", true).toStdString(),
              "Ol\x1b[33m"
              "a\x1b[0m, a\x1b[33mgc\x1b[0mo!");
    // The game's symbols, bronze or not.
    EXPECT_EQ(AsTheGameShows(std::string("\x01\x81", 2), false).toStdString(), "\\x01\\x01");
}

TEST(GameView, AccentsComeOffLettersOnly) {
    EXPECT_EQ(WithoutAccents(QString::fromUtf8("Olá, ação! É ÇÃO")).toStdString(),
              "Ola, acao! E CAO");
    // No accent to take off: left as they are, and still coloured in the game.
    EXPECT_EQ(WithoutAccents(QString::fromUtf8("ß æ € °")).toStdString(), "ß æ € °");
}

}  // namespace
}  // namespace kelvra
