// The marker search on arbitrary bytes agrees with a plain scan of every
// start position.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "MarkerSearch.h"
#include "WelcomePatch.h"

namespace {

std::optional<std::size_t> ReferenceScan(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = kelvra::MessageMarker.size();
    for (std::size_t p = 0; p + n <= size; ++p) {
        if (std::memcmp(data + p, kelvra::MessageMarker.data(), n) == 0) {
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    if (kelvra::FindMessageMarker(bytes) != ReferenceScan(data, size)) {
        std::abort();
    }
    return 0;
}
