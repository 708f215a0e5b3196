// Spare descriptors for a POSIX window program, whose box needs descriptors
// of its own at the moment the process has run out of them. Windows has no
// small per-process limit on handles: nothing of this there.
#pragma once

#include <array>
#include <cstddef>

#include "FileLayer.h"

namespace kelvra {

// Descriptors held from start-up, for the moment the process has no other:
// a front-end releases them just before it shows a "Too many open files"
// failure (showing a window needs descriptors of its own: X11 a few, Wayland
// one per buffer) and takes them back after.
class SpareDescriptors {
  public:
    SpareDescriptors() noexcept;
    ~SpareDescriptors();

    SpareDescriptors(const SpareDescriptors&) = delete;
    SpareDescriptors& operator=(const SpareDescriptors&) = delete;

    void Release() noexcept;
    // Takes back as many as are free now.
    void Retake() noexcept;

  private:
    static constexpr std::size_t Count = 16;
    std::array<FileHandle, Count> handles_;
};

}  // namespace kelvra
