// The text of the stop box for a failure that ends what Ok started, the
// same in every window.
#pragma once

#include <exception>
#include <string>

namespace kelvra::form {

// Any std::exception by its text (the program's own failures, a file step,
// an unsuitable file, a refused line, and anything else the library
// throws), with the full stop every box uses; what is no std::exception as
// an unexpected failure. An "I/O error N", and a text that stands for
// several problems ("File access denied"), get the command line's words on
// a line of their own.
std::u16string FailureBoxText(const std::exception_ptr& failure);

}  // namespace kelvra::form
