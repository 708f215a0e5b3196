// The welcome message inside a QuakeWorld server's "qwprogs.dat" and the one
// operation that rewrites it in place.
//
// The file is treated as opaque bytes: the message is found by content (the
// first MessageMarker) and only its five 40-byte line slots are ever written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "IoFailure.h"

namespace kelvra {

// The system calls an operation goes through (FileLayer.h); the overloads
// without one use the operating system's own.
class SystemCalls;

// Resolved against the current working directory at each call.
inline constexpr const char* GameLogicFileName = "qwprogs.dat";

inline constexpr std::size_t MessageLineCount = 5;
inline constexpr std::size_t MessageLineWidth = 40;
// Slot width plus the one separator byte between neighbouring slots.
inline constexpr std::size_t MessageLineStride = 41;
// From the marker's first byte to the first slot's first byte.
inline constexpr std::size_t MessageAreaOffset = 31;

// "Glarno's", a line feed and three bytes above 0x7F; compared byte for byte.
inline constexpr std::array<unsigned char, 12> MessageMarker = {0x47, 0x6C, 0x61, 0x72, 0x6E, 0x6F,
                                                                0x27, 0x73, 0x0A, 0xD4, 0xEF, 0xD4};

// Bytes from the marker's first byte to just past the last slot: a file must
// hold at least this many from the marker on for its message to be written.
inline constexpr std::size_t MessageAreaEnd =
    MessageAreaOffset + MessageLineStride * (MessageLineCount - 1) + MessageLineWidth;

// Offset of byte `column` of line `line` for a marker at `marker`.
constexpr std::int64_t SlotByteOffset(std::int64_t marker, std::size_t line, std::size_t column) {
    return marker +
           static_cast<std::int64_t>(MessageAreaOffset + MessageLineStride * line + column);
}

// Five lines, top line first, each 0 to MessageLineWidth single-byte
// characters (Windows-1252 codes as the window delivers them).
class WelcomeMessage {
  public:
    using Lines = std::array<std::string, MessageLineCount>;

    // Throws std::invalid_argument for a line longer than MessageLineWidth:
    // such a line is the caller's mistake and is never cut silently.
    explicit WelcomeMessage(Lines lines);

    const Lines& lines() const noexcept { return lines_; }

  private:
    Lines lines_;
};

// The file was read but holds nothing this tool may change: no welcome
// message, or a length the signed 32-bit count cannot hold. Nothing was
// written. The text is in Portuguese (UTF-8), for the user.
class UnsuitableFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Offset of the first MessageMarker in `bytes`, if any.
std::optional<std::size_t> FindMessageMarker(std::span<const std::byte> bytes) noexcept;

// Reads "qwprogs.dat" whole and returns the offset of its first marker.
// Throws IoFailure at the first failing file step, or UnsuitableFile when the
// file has no marker, no room for the whole area after it, or 2 GiB or more.
std::int32_t LocateMessageArea();
std::int32_t LocateMessageArea(SystemCalls& calls);

// Reads "qwprogs.dat" whole, opened for reading only, and returns what its
// five slots hold now, 40 bytes each, as stored. Fails as LocateMessageArea
// does; works on a file that may not be written.
WelcomeMessage::Lines ReadMessageSlots();
WelcomeMessage::Lines ReadMessageSlots(SystemCalls& calls);

// `text` centred in exactly MessageLineWidth characters; when the free space
// is odd, the odd space goes to the right. Throws std::invalid_argument for a
// text longer than MessageLineWidth.
std::string LayOutLine(std::string_view text);

// Opens "qwprogs.dat" again and writes the five laid-out lines into their
// slots after a marker at `marker`, top to bottom, then flushes them to disk.
// Throws IoFailure at the first failing file step; lines already written stay.
void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message);
void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message, SystemCalls& calls);

// LocateMessageArea, then WriteMessageArea.
void PatchWelcomeMessage(const WelcomeMessage& message);
void PatchWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls);

}  // namespace kelvra
