#include "Failures.h"

#include <stdexcept>
#include <string_view>

#include "Form1.h"
#include "IoFailure.h"
#include "Windows1252.h"

namespace kelvra::form {

std::u16string FailureBoxText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const IoFailure& io) {
        std::u16string text = FromUtf8(FailureText(io.what()));
        // A number the texts have no words for: the command line's words
        // for it too, on a line of their own.
        if (EnglishText(io.problem()).empty()) {
            std::u16string words = FromUtf8(ErrorWords(io.problem(), io.code()));
            if (!words.empty() && words.front() >= u'a' && words.front() <= u'z') {
                words.front() = static_cast<char16_t>(words.front() - u'a' + u'A');
            }
            text += u'\n';
            text += words;
            text += u'.';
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
