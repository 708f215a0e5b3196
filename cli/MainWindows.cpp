// The program's entry on Windows: arguments come as UTF-16 and go on as
// UTF-8, like everything else inside the program.
#include <string>
#include <vector>

#include "Command.h"

namespace {

// UTF-16 to UTF-8, except that a lone surrogate (which no UTF-8 text holds)
// is kept as its own three bytes: the argument is then refused as not
// UTF-8 at the very place, rather than read with a character the user
// never typed.
std::string Narrow(const wchar_t* wide) {
    std::string text;
    for (; *wide != L'\0'; ++wide) {
        char32_t code = static_cast<char16_t>(*wide);
        if (code >= 0xD800 && code < 0xDC00 && wide[1] >= 0xDC00 && wide[1] < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(wide[1]) - 0xDC00);
            ++wide;
        }
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.push_back(Narrow(argv[index]));
    }
    return kelvra::welcome::RunProgram(arguments);
}
