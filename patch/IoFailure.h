// How a failing file step ends an operation: the system's error number (or
// one of two codes of our own) and the text the user is shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Problems.h"

namespace kelvra {

// what() is the text for the user (ASCII): the problem's English text, or
// "I/O error N" where it has none.
class IoFailure : public std::runtime_error {
  public:
    static constexpr std::int32_t ShortReadCode = 100;
    static constexpr std::int32_t ShortWriteCode = 101;

    IoFailure(std::int32_t code, PathProblem problem);

    std::int32_t code() const noexcept { return code_; }
    PathProblem problem() const noexcept { return problem_; }

  private:
    std::int32_t code_;
    PathProblem problem_;
};

// A write that stored only the first part of its bytes ("Disk full"):
// told apart from a failure the system reported, which stored nothing.
class ShortWrite : public IoFailure {
  public:
    explicit ShortWrite(std::size_t stored = 1)
        : IoFailure(ShortWriteCode, PathProblem::ShortWrite), stored_(stored) {}
    // How many bytes the write stored: none, for a write that returned 0.
    std::size_t stored() const noexcept { return stored_; }

  private:
    std::size_t stored_;
};

// The failure for one of the operating system's error numbers.
IoFailure FailureFromSystemError(int error);

// A failure's text (UTF-8) as every front-end shows it: with a full stop
// added when its last character orders after ".".
std::string FailureText(std::string_view text);

}  // namespace kelvra
