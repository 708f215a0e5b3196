// The whole patch on an arbitrary file with arbitrary lines: it refuses
// exactly the files without a whole message area after their first marker
// and leaves them byte-identical; any other file it patches, changing
// nothing but the five slots, which then hold the centred lines. Any other
// failure (a file step) aborts the run.
//
// Input: five length bytes (each taken modulo 41), the lines' bytes, and the
// rest is the file.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "WelcomePatch.h"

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

    // Worked out independently of the core: the first marker, spelled out,
    // and whether the whole area after it lies inside the file.
    constexpr std::uint8_t Marker[] = {'G',  'l', 'a',  'r',  'n',  'o',
                                       '\'', 's', 0x0A, 0xD4, 0xEF, 0xD4};
    constexpr std::size_t AreaEnd = 31 + 41 * 4 + 40;
    const auto found =
        std::search(before.begin(), before.end(), std::begin(Marker), std::end(Marker));
    const auto marker = static_cast<std::size_t>(found - before.begin());
    const bool writable = found != before.end() && marker + AreaEnd <= before.size();

    bool patched = true;
    try {
        kelvra::PatchWelcomeMessage(message);
    } catch (const kelvra::UnsuitableFile&) {
        patched = false;
    }
    const auto after = Contents();
    Check(patched == writable);
    if (!patched) {
        Check(after == before);
        return 0;
    }
    auto expected = before;
    for (std::size_t line = 0; line < kelvra::MessageLineCount; ++line) {
        const std::string laidOut = kelvra::LayOutLine(lines[line]);
        for (std::size_t column = 0; column < kelvra::MessageLineWidth; ++column) {
            expected.at(marker + 31 + 41 * line + column) =
                static_cast<std::uint8_t>(laidOut[column]);
        }
    }
    Check(after == expected);
    return 0;
}
