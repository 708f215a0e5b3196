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

}  // namespace kelvra
