#include "WelcomePatch.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "FileLayer.h"

namespace kelvra {
namespace {

void RequireLineFits(std::string_view text) {
    if (text.size() > MessageLineWidth) {
        throw std::invalid_argument("a welcome-message line holds at most " +
                                    std::to_string(MessageLineWidth) + " characters, not " +
                                    std::to_string(text.size()));
    }
}

std::string AboutTheFile(const char* what) {
    return std::string("O arquivo \"") + GameLogicFileName + "\" " + what;
}

// How much of the file is read before the search goes over it.
constexpr std::size_t ReadPiece = std::size_t{1} << 20;

bool MarkerAt(const unsigned char* start) noexcept {
    return std::memcmp(start, MessageMarker.data(), MessageMarker.size()) == 0;
}

}  // namespace

WelcomeMessage::WelcomeMessage(Lines lines) : lines_(std::move(lines)) {
    for (const auto& line : lines_) {
        RequireLineFits(line);
    }
}

// A copy for AVX2 beside the plain one, chosen when the program loads:
// that choice needs ELF's ifunc, so elsewhere (Windows) only the plain
// vector path is built.
#if defined(__ELF__)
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

namespace {

// Reads the open file whole, closes it and returns the offset of its first
// marker, failing unless the whole area after it lies inside the file.
// `look` sees the file's bytes before the buffer is released.
std::int32_t FindMessageArea(
    GameFile& file, const std::function<void(std::span<const std::byte>, std::size_t)>& look) {
    const std::int64_t length = file.Length();
    if (length > std::numeric_limits<std::int32_t>::max()) {
        throw UnsuitableFile(AboutTheFile("tem 2 GiB ou mais e não pode ser alterado"));
    }
    const FileBuffer contents(static_cast<std::size_t>(length));
    const auto bytes = contents.bytes();
    // The whole file is read, in pieces; each piece is searched right after
    // it arrives, while it is still in the processor's cache. Start
    // positions below `untried` have all been compared.
    std::optional<std::size_t> marker;
    std::size_t untried = 0;
    for (std::size_t done = 0; done < bytes.size();) {
        const std::size_t piece = std::min(ReadPiece, bytes.size() - done);
        file.ReadExactly(bytes.subspan(done, piece));
        done += piece;
        if (!marker) {
            if (const auto found = FindMessageMarker(bytes.subspan(untried, done - untried))) {
                marker = untried + *found;
            } else if (done >= MessageMarker.size()) {
                untried = done - (MessageMarker.size() - 1);
            }
        }
    }
    file.Close();
    if (!marker || *marker + MessageAreaEnd > bytes.size()) {
        throw UnsuitableFile(
            AboutTheFile("não contém mensagem de boas-vindas que possa ser alterada"));
    }
    look(bytes, *marker);
    return static_cast<std::int32_t>(*marker);
}

}  // namespace

std::int32_t LocateMessageArea(SystemCalls& calls) {
    GameFile file(calls, GameLogicFileName);
    return FindMessageArea(file, [](std::span<const std::byte>, std::size_t) {});
}

WelcomeMessage::Lines ReadMessageSlots(SystemCalls& calls) {
    GameFile file(calls, GameLogicFileName, Access::ReadOnly);
    WelcomeMessage::Lines slots;
    FindMessageArea(file, [&slots](std::span<const std::byte> bytes, std::size_t marker) {
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            const auto slot = bytes.subspan(static_cast<std::size_t>(SlotByteOffset(
                                                static_cast<std::int64_t>(marker), line, 0)),
                                            MessageLineWidth);
            slots[line].assign(reinterpret_cast<const char*>(slot.data()), slot.size());
        }
    });
    return slots;
}

WelcomeMessage::Lines ReadMessageSlots() {
    return ReadMessageSlots(OperatingSystemCalls());
}

std::int32_t LocateMessageArea() {
    return LocateMessageArea(OperatingSystemCalls());
}

std::string LayOutLine(std::string_view text) {
    RequireLineFits(text);
    const std::size_t before = (MessageLineWidth - text.size()) / 2;
    std::string line(MessageLineWidth, ' ');
    line.replace(before, text.size(), text);
    return line;
}

void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message, SystemCalls& calls) {
    if (marker < 0) {
        throw std::invalid_argument("the marker offset cannot be negative");
    }
    GameFile file(calls, GameLogicFileName);
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string laidOut = LayOutLine(message.lines()[line]);
        file.WriteAt(std::as_bytes(std::span(laidOut)), SlotByteOffset(marker, line, 0));
    }
    file.Flush();
    file.Close();
}

void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message) {
    WriteMessageArea(marker, message, OperatingSystemCalls());
}

void PatchWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls) {
    const std::int32_t marker = LocateMessageArea(calls);
    WriteMessageArea(marker, message, calls);
}

void PatchWelcomeMessage(const WelcomeMessage& message) {
    PatchWelcomeMessage(message, OperatingSystemCalls());
}

}  // namespace kelvra
