#include "IoFailure.h"

#include <cerrno>

namespace kelvra {
namespace {

// Which system error numbers the user sees under which words; every other
// number is shown as "I/O error N".
struct ErrnoText {
    int error;
    const char* text;
};
constexpr ErrnoText ErrnoTexts[] = {
    {ENOENT, "File not found"},      {ENAMETOOLONG, "Invalid filename"},
    {EINVAL, "Invalid filename"},    {EMFILE, "Too many open files"},
    {ENFILE, "Too many open files"}, {EACCES, "File access denied"},
    {EPERM, "File access denied"},   {EROFS, "File access denied"},
    {EISDIR, "File access denied"},
};

}  // namespace

IoFailure::IoFailure(std::int32_t code, const std::string& text)
    : std::runtime_error(text), code_(code) {}

IoFailure FailureFromErrno(int error) {
    for (const auto& entry : ErrnoTexts) {
        if (entry.error == error) {
            return IoFailure(error, entry.text);
        }
    }
    return IoFailure(error, "I/O error " + std::to_string(error));
}

std::string FailureText(std::string_view text) {
    // The last byte of a UTF-8 sequence orders as its character does
    // against ".": above it for every character beyond ASCII.
    std::string shown(text);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > '.') {
        shown.push_back('.');
    }
    return shown;
}

}  // namespace kelvra
