#include "MarkerSearch.h"

#include <algorithm>
#include <functional>

#include "WelcomePatch.h"

namespace kelvra {

std::optional<std::size_t> FindMessageMarker(std::span<const std::byte> bytes) noexcept {
    // As unsigned char, whose searcher keeps its table in an array: it
    // allocates nothing.
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* found = std::search(
        begin, end, std::boyer_moore_horspool_searcher(MessageMarker.begin(), MessageMarker.end()));
    if (found == end) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - begin);
}

}  // namespace kelvra
