// Synthetic game-logic files for the demo, the tests and the benchmarks:
// filler, the marker, the bytes after it, five laid-out lines with
// separators, more filler.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "WelcomePatch.h"

namespace kelvra {

struct SampleLayout {
    std::size_t fillerBefore = 4096;
    std::size_t fillerAfter = 4096;
    WelcomeMessage message{{"", "Bem-vindo ao servidor Kelvra!", "", "", ""}};
};

// The same layout always gives the same bytes.
std::vector<std::byte> MakeSampleGameFile(const SampleLayout& layout);

// The 19 bytes between the marker's end and the first slot, and the byte
// between neighbouring slots, as the sample has them.
std::vector<std::byte> SampleGapBytes();
inline constexpr std::byte SampleSeparator{0x0A};

// Writes `bytes` to a new file at `path`; throws std::runtime_error if the
// file already exists or cannot be written, so a real file is never replaced.
void WriteNewFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

}  // namespace kelvra
