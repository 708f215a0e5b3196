// The search for the first MessageMarker in a file's bytes, kept apart from
// the patch operation: its vector code serves large files.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace kelvra {

// Offset of the first MessageMarker in `bytes`, if any. Every start position
// is tried in turn, so a candidate overlapping a near miss is never skipped.
std::optional<std::size_t> FindMessageMarker(std::span<const std::byte> bytes) noexcept;

}  // namespace kelvra
