#include "IoFailure.h"

namespace kelvra {
namespace {

std::string TextOf(std::int32_t code, PathProblem problem) {
    const std::string_view english = EnglishText(problem);
    return english.empty() ? "I/O error " + std::to_string(code) : std::string(english);
}

}  // namespace

IoFailure::IoFailure(std::int32_t code, PathProblem problem)
    : std::runtime_error(TextOf(code, problem)), code_(code), problem_(problem) {}

IoFailure FailureFromSystemError(int error) {
    return IoFailure(error, ProblemOfSystemError(error));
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
