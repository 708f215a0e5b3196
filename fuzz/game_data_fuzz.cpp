// The game data's readers on arbitrary bytes, as a pack or a WAD2 found on a
// server: they read only inside the bytes (the sanitizers tell), and either
// give parts of the sizes the picture draws with or refuse by name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kelvra::MemorySource source(std::as_bytes(std::span(data, size)));
    try {
        const kelvra::GameDataParts parts = kelvra::ReadGameData(source, "pak0.pak");
        if ((!parts.glyphs.empty() && parts.glyphs.size() != kelvra::FontPixels) ||
            (!parts.palette.empty() && parts.palette.size() != kelvra::PaletteBytes)) {
            std::abort();
        }
    } catch (const kelvra::GameDataFailure& failure) {
        if (failure.file() != "pak0.pak") {
            std::abort();
        }
    }
    return 0;
}
