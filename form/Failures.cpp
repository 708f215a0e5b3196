#include "Failures.h"

#include <stdexcept>
#include <string_view>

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
            std::u16string words = FromUtf8(ErrorWords(io.problem(), io.code()));
            // A capital, also of an accented letter ("é um diretório").
            if (!words.empty() &&
                ((words.front() >= u'a' && words.front() <= u'z') ||
                 (words.front() >= 0xE0 && words.front() <= 0xFE && words.front() != 0xF7))) {
                words.front() = static_cast<char16_t>(words.front() - 0x20);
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
