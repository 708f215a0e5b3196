// How a failing file step ends an operation: the system's error number (or
// one of two codes of our own) and the text the user is shown.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvra {

// what() is the text for the user (ASCII).
class IoFailure : public std::runtime_error {
  public:
    static constexpr std::int32_t ShortReadCode = 100;
    static constexpr std::int32_t ShortWriteCode = 101;

    IoFailure(std::int32_t code, const std::string& text);

    std::int32_t code() const noexcept { return code_; }

  private:
    std::int32_t code_;
};

// A write that stored only the first part of its bytes ("Disk full"):
// told apart from a failure the system reported, which stored nothing.
class ShortWrite : public IoFailure {
  public:
    ShortWrite() : IoFailure(ShortWriteCode, "Disk full") {}
};

// One system's error number and the words the user sees for it.
struct ErrorText {
    int error;
    const char* text;
};

// How the text of a failure for a number not in a table begins.
inline constexpr std::string_view UnlistedErrorText = "I/O error ";

// The failure for `error` by `table`; a number not in it is "I/O error N".
IoFailure FailureFromTable(int error, std::span<const ErrorText> table);

// A failure's text (UTF-8) as every front-end shows it: with a full stop
// added when its last character orders after ".".
std::string FailureText(std::string_view text);

}  // namespace kelvra
