/*
 * Builds a sample file's bytes in memory, front to back, and writes bytes to a path that must not
 * exist yet. The two halves are independent: MakeSampleGameFile touches no disk, and WriteNewFile
 * knows nothing of the layout. Sizes and the marker come from the same constants the patching code
 * declares, so the sample follows them when they change.
 */
#include "SampleGameFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace kelvra {
namespace {

// Deterministic noise, so failures reproduce; minstd_rand's sequence is fixed
// by the standard.
void AppendFiller(std::vector<std::byte>& out, std::size_t count, unsigned seed) {
    // The generator starts afresh on each call, so the bytes depend on `count` and `seed` alone.
    // The callers pass different seeds to keep the two fillers from repeating each other.
    std::minstd_rand noise(seed);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::byte>(noise() & 0xFF));
    }
}

}  // namespace

std::vector<std::byte> SampleGapBytes() {
    std::vector<std::byte> gap;
    // The area's offset counts from the marker's start, hence the subtraction. The values rise
    // from 0x80, so 19 bytes end at 0x92 and no two are alike.
    for (unsigned i = 0; i < MessageAreaOffset - MessageMarker.size(); ++i) {
        gap.push_back(static_cast<std::byte>(0x80 + i));
    }
    return gap;
}

std::vector<std::byte> MakeSampleGameFile(const SampleLayout& layout) {
    std::vector<std::byte> out;
    out.reserve(layout.fillerBefore + MessageAreaEnd + layout.fillerAfter);
    AppendFiller(out, layout.fillerBefore, 1);
    for (const unsigned char byte : MessageMarker) {
        out.push_back(static_cast<std::byte>(byte));
    }
    const auto gap = SampleGapBytes();
    out.insert(out.end(), gap.begin(), gap.end());
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        // Separators stand between slots only: five lines get four, with none after the last.
        if (line > 0) {
            out.push_back(SampleSeparator);
        }
        // Centred here by hand, not by the layout it is a fixture for: the
        // odd space on the right.
        const std::string& text = layout.message.lines()[line];
        // The text must be no longer than 40 bytes, or the unsigned subtraction wraps. A text of
        // 29 gets 5 spaces on the left and 6 on the right.
        const std::size_t left = (40 - text.size()) / 2;
        const std::string slot =
            std::string(left, ' ') + text + std::string(40 - text.size() - left, ' ');
        for (const char c : slot) {
            out.push_back(static_cast<std::byte>(c));
        }
    }
    AppendFiller(out, layout.fillerAfter, 2);
    return out;
}

void WriteNewFile(const std::filesystem::path& path, const std::vector<std::byte>& bytes) {
#ifdef _WIN32
    // Windows' C library knows no "x": asked first instead.
    if (std::filesystem::exists(path)) {
        throw std::runtime_error("cannot create " + path.string() + ": it exists");
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(_wfopen(path.c_str(), L"wb"),
                                                               &std::fclose);
#else
    // "x": fail rather than replace an existing file.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wbx"),
                                                               &std::fclose);
#endif
    if (!file) {
        throw std::runtime_error("cannot create " + path.string() + ": " + std::strerror(errno));
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Flushed here because an error that first showed in fclose would be lost: the pointer's
    // deleter drops its result.
    if (!written || std::fflush(file.get()) != 0) {
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(errno));
    }
}

}  // namespace kelvra
