// What the patch tests share: the lines they write, the file they expect.
#pragma once

#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "SampleGameFile.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra::testing {

inline const WelcomeMessage NewMessage{
    {"Servidor Kelvra", "  ab", "", "Ol\xE1 \xE7", std::string(40, '#')}};

// `original` with the five slots after `marker` holding `message`.
inline std::vector<std::byte> WithMessage(std::vector<std::byte> original, std::size_t marker,
                                          const WelcomeMessage& message) {
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const auto laidOut = LayOutLine(message.lines()[line]);
        for (std::size_t column = 0; column < MessageLineWidth; ++column) {
            original.at(static_cast<std::size_t>(SlotByteOffset(
                static_cast<std::int64_t>(marker), line, column))) = std::byte(laidOut[column]);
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
