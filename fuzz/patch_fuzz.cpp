// The whole patch on an arbitrary file with arbitrary lines: it either fails
// and leaves the file byte-identical, or succeeds and changes nothing but the
// five slots after the first marker, which then hold the centred lines.
//
// Input: five length bytes (each taken modulo 41), the lines' bytes, and the
// rest is the file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "patch/WelcomePatch.h"

namespace {

void Check(bool holds) {
    if (!holds) {
        std::abort();
    }
}

void Replace(const std::uint8_t* data, std::size_t size) {
    const int fd =
        ::open(kelvra::GameLogicFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0);
    Check(::write(fd, data, size) == static_cast<ssize_t>(size));
    Check(::close(fd) == 0);
}

std::vector<std::uint8_t> Contents() {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(kelvra::GameLogicFileName));
    const int fd = ::open(kelvra::GameLogicFileName, O_RDONLY | O_CLOEXEC);
    Check(fd >= 0);
    Check(::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    Check(::close(fd) == 0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // One private scratch directory for the whole run.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvra-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr);
    std::filesystem::current_path(pattern);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kelvra::MessageLineCount) {
        return 0;
    }
    kelvra::WelcomeMessage::Lines lines;
    std::size_t at = kelvra::MessageLineCount;
    for (std::size_t i = 0; i < kelvra::MessageLineCount; ++i) {
        const std::size_t length = std::min<std::size_t>(data[i] % 41, size - at);
        lines[i].assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
    }
    const kelvra::WelcomeMessage message(lines);
    const std::vector<std::uint8_t> before(data + at, data + size);
    Replace(before.data(), before.size());

    bool patched = true;
    try {
        kelvra::PatchWelcomeMessage(message);
    } catch (const std::exception&) {
        patched = false;
    }
    const auto after = Contents();
    if (!patched) {
        Check(after == before);
        return 0;
    }
    auto expected = before;
    const auto found = std::search(before.begin(), before.end(), kelvra::MessageMarker.begin(),
                                   kelvra::MessageMarker.end());
    Check(found != before.end());
    const auto marker = static_cast<std::int64_t>(found - before.begin());
    for (std::size_t line = 0; line < kelvra::MessageLineCount; ++line) {
        const std::string laidOut = kelvra::LayOutLine(lines[line]);
        for (std::size_t column = 0; column < kelvra::MessageLineWidth; ++column) {
            expected.at(static_cast<std::size_t>(kelvra::SlotByteOffset(marker, line, column))) =
                static_cast<std::uint8_t>(laidOut[column]);
        }
    }
    Check(after == expected);
    return 0;
}
