// What the patch tests share: the lines they write, the file they expect.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SampleGameFile.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra::testing {

inline const WelcomeMessage NewMessage{
    {"Servidor Kelvra", "  ab", "", "Ol\xE1 \xE7", std::string(40, '#')}};

// NewMessage's five slots as the file must hold them, written out here
// rather than laid out by the code they check: each line centred in 40
// columns, the odd space on the right.
inline const std::array<std::string, MessageLineCount> NewMessageSlots = {
    "            Servidor Kelvra             ", "                    ab                  ",
    "                                        ", "                 Ol\xE1 \xE7                  ",
    "########################################",
};

// `original` with the five slots after the marker at `marker` holding
// NewMessage: the first slot 31 bytes after the marker's start (its 12
// bytes and the 19 before the slots), each next one 41 bytes on (40 and a
// separator).
inline std::vector<std::byte> WithMessage(std::vector<std::byte> original, std::size_t marker,
                                          const WelcomeMessage& message) {
    EXPECT_EQ(message.lines(), NewMessage.lines()) << "the slots are NewMessage's";
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        for (std::size_t column = 0; column < 40; ++column) {
            original.at(marker + 31 + 41 * line + column) =
                std::byte(NewMessageSlots[line][column]);
        }
    }
    return original;
}

inline void WriteFile(const std::vector<std::byte>& bytes) {
    WriteNewFile(GameLogicFileName, bytes);
}

class Patch : public ::testing::Test {
  protected:
    ScratchDirectory scratch;
};

}  // namespace kelvra::testing
