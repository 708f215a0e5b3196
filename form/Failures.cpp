#include "Failures.h"

#include <stdexcept>
#include <string_view>

#include "Balloons.h"
#include "Form1.h"
#include "IoFailure.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::form {

std::u16string FailureBoxText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const NotReadBack& io) {
        return FromUtf8(FailureText(io.what())) + u'\n' + std::u16string(NotReadBackLine);
    } catch (const IoFailure& io) {
        std::u16string text = FromUtf8(FailureText(io.what()));
        // A number the texts have no words for, or a text that stands for
        // several problems: the command line's words for it too, on a line
        // of their own.
        if (EnglishText(io.problem()).empty() || EnglishIsShared(io.problem())) {
            text += u'\n';
            text += Sentence(FromUtf8(ErrorWords(io.problem(), io.code())));
        }
        return text;
    } catch (const std::exception& known) {
        // The core's texts are UTF-8.
        return FromUtf8(FailureText(known.what()));
    } catch (...) {
        return std::u16string(UnexpectedFailure);
    }
}

}  // namespace kelvra::form
