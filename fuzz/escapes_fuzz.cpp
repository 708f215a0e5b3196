// The game's escapes on arbitrary input: any bytes written in them are
// printable ASCII and read back the same; any text read either gives bytes
// or refuses by name, and never reads past the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Escapes.h"
#include "Windows1252.h"

namespace {

std::string Characters(std::u16string_view run) {
    return kelvra::ToWindows1252(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string written = kelvra::ToEscapes(bytes);
    for (const char unit : written) {
        if (unit < 0x20 || unit > 0x7E) {
            std::abort();
        }
    }
    if (kelvra::FromEscapes(kelvra::FromUtf8(written), Characters) != bytes) {
        std::abort();
    }
    // The same bytes as a line typed in escapes.
    if (!kelvra::FirstNonUtf8Byte(bytes)) {
        try {
            kelvra::FromEscapes(kelvra::FromUtf8(bytes), Characters);
        } catch (const kelvra::EscapeRefused&) {
        } catch (const kelvra::LineRefused&) {
        }
    }
    return 0;
}
