#include "IoFailure.h"

namespace kelvra {

IoFailure::IoFailure(std::int32_t code, const std::string& text)
    : std::runtime_error(text), code_(code) {}

IoFailure FailureFromTable(int error, std::span<const ErrorText> table) {
    for (const auto& entry : table) {
        if (entry.error == error) {
            return IoFailure(error, entry.text);
        }
    }
    return IoFailure(error, std::string(UnlistedErrorText) + std::to_string(error));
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
