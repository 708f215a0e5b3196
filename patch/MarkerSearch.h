// The search for the first MessageMarker in a file's bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace kelvra {

// Offset of the first MessageMarker in `bytes`, if any.
std::optional<std::size_t> FindMessageMarker(std::span<const std::byte> bytes) noexcept;

}  // namespace kelvra
