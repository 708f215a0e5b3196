// The search for the first MessageMarker, built for large files: a plain
// loop over every start position would cost several times a memchr pass.
#include "MarkerSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "WelcomePatch.h"

namespace kelvra {
namespace {

bool MarkerAt(const unsigned char* start) noexcept {
    return std::memcmp(start, MessageMarker.data(), MessageMarker.size()) == 0;
}

}  // namespace

// A copy for AVX2 beside the plain one, chosen when the program loads:
// that choice needs ELF's ifunc, so elsewhere (Windows) only the plain
// vector path is built, as on processors without AVX2 (ARM).
#if defined(__ELF__) && defined(__x86_64__)
#define SEARCH_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SEARCH_CLONES
#endif

// The search tries every start position in order. A plain loop over them
// costs several times a memchr pass, so blocks of candidates are first
// filtered with vector compares of their first and last marker bytes (a
// GCC/Clang extension, built for AVX2 too where the processor has it); only
// a block with a candidate passing both is compared byte for byte.
SEARCH_CLONES std::optional<std::size_t> FindMessageMarker(
    std::span<const std::byte> bytes) noexcept {
    using Vector = unsigned char __attribute__((vector_size(32)));
    using Mask = signed char __attribute__((vector_size(32)));
    constexpr std::size_t Block = 256;
    constexpr std::size_t Last = MessageMarker.size() - 1;
    // The loop reads two streams (first and last marker bytes), which the
    // hardware prefetchers follow less well than one: asking for the lines
    // ahead keeps a large buffer's loads from waiting on memory.
    constexpr std::size_t PrefetchAhead = 1024;
    constexpr std::size_t CacheLine = 64;

    if (bytes.size() < MessageMarker.size()) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t starts = bytes.size() - Last;  // start positions 0 .. starts-1
    std::size_t p = 0;
    for (; p + Block <= starts; p += Block) {
        for (std::size_t line = 0; line < Block; line += CacheLine) {
            // An address, not a pointer: it may lie past the buffer's end,
            // where a prefetch is harmless.
            const std::uintptr_t ahead =
                reinterpret_cast<std::uintptr_t>(data) + p + PrefetchAhead + line;
            __builtin_prefetch(reinterpret_cast<const void*>(ahead));
        }
        Mask candidates{};
        for (std::size_t k = 0; k < Block; k += sizeof(Vector)) {
            Vector first;
            Vector last;
            std::memcpy(&first, data + p + k, sizeof first);
            std::memcpy(&last, data + p + k + Last, sizeof last);
            candidates |= (first == MessageMarker.front()) & (last == MessageMarker.back());
        }
        std::array<std::uint64_t, sizeof(Mask) / sizeof(std::uint64_t)> words;
        std::memcpy(words.data(), &candidates, sizeof candidates);
        if (std::any_of(words.begin(), words.end(), [](std::uint64_t word) { return word != 0; })) {
            for (std::size_t q = p; q < p + Block; ++q) {
                if (MarkerAt(data + q)) {
                    return q;
                }
            }
        }
    }
    for (; p < starts; ++p) {
        if (MarkerAt(data + p)) {
            return p;
        }
    }
    return std::nullopt;
}

}  // namespace kelvra
