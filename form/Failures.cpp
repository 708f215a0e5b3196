/*
 * Rethrows a stored failure so that the catch clauses can sort it by type into the text of the
 * box.
 */
#include "Failures.h"

#include <stdexcept>

#include "Form1.h"
#include "IoFailure.h"
#include "Windows1252.h"

namespace kelvra::form {

// The pointer must not be null: rethrowing a null one is undefined.
std::u16string FailureBoxText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& known) {
        // The core's texts are UTF-8.
        return FromUtf8(FailureText(known.what()));
    } catch (...) {
        return std::u16string(UnexpectedFailure);
    }
}

}  // namespace kelvra::form
