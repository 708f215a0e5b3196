// The text of the stop box for a failure that ends what Ok started, the
// same in every window.
#pragma once

#include <exception>
#include <string>

namespace kelvra::form {

// A failure of the program's own (a file step, an unsuitable file, a refused
// line) by its text, with the full stop every box uses; anything else as
// an unexpected failure.
std::u16string FailureBoxText(const std::exception_ptr& failure);

}  // namespace kelvra::form
