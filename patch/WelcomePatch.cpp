#include "WelcomePatch.h"

#include <limits>
#include <memory>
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

constexpr const char* NoMessageText =
    "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que possa ser alterada";
constexpr const char* TooLargeText =
    "O arquivo \"qwprogs.dat\" tem 2 GiB ou mais e não pode ser alterado";

}  // namespace

WelcomeMessage::WelcomeMessage(Lines lines) : lines_(std::move(lines)) {
    for (const auto& line : lines_) {
        RequireLineFits(line);
    }
}

IoFailure::IoFailure(std::int32_t code, const std::string& text)
    : std::runtime_error(text), code_(code) {}

std::optional<std::size_t> FindMessageMarker(std::span<const std::byte> bytes) noexcept {
    // string_view::find tries every start position, and skips ahead to each
    // candidate first byte with memchr, so a long file costs little more
    // than one pass over it.
    const std::string_view haystack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string_view marker(reinterpret_cast<const char*>(MessageMarker.data()),
                                  MessageMarker.size());
    const std::size_t found = haystack.find(marker);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    return found;
}

std::int32_t LocateMessageArea(SystemCalls& calls) {
    std::int64_t length = 0;
    std::unique_ptr<std::byte[]> contents;
    {
        GameFile file(calls, GameLogicFileName);
        length = file.Length();
        if (length > std::numeric_limits<std::int32_t>::max()) {
            throw UnsuitableFile(TooLargeText);
        }
        // Left uninitialised: the read overwrites every byte.
        contents = std::make_unique_for_overwrite<std::byte[]>(static_cast<std::size_t>(length));
        file.ReadExactly({contents.get(), static_cast<std::size_t>(length)});
        file.Close();
    }
    const auto marker = FindMessageMarker({contents.get(), static_cast<std::size_t>(length)});
    contents.reset();
    if (!marker || *marker + MessageAreaEnd > static_cast<std::size_t>(length)) {
        throw UnsuitableFile(NoMessageText);
    }
    return static_cast<std::int32_t>(*marker);
}

std::int32_t LocateMessageArea() {
    return LocateMessageArea(PosixCalls());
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
    WriteMessageArea(marker, message, PosixCalls());
}

void PatchWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls) {
    const std::int32_t marker = LocateMessageArea(calls);
    WriteMessageArea(marker, message, calls);
}

void PatchWelcomeMessage(const WelcomeMessage& message) {
    PatchWelcomeMessage(message, PosixCalls());
}

}  // namespace kelvra
