// The program's entry on Windows: arguments come as UTF-16 and go on as
// UTF-8, like everything else inside the program; they are split from the
// command line itself, as the window splits its own.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "WindowsCommandLine.h"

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

// The directory -C names is a path: "C:\Jogos\qw\" is taken as Explorer
// copies it.
bool TakesPath(const std::vector<std::u16string>& before, std::u16string_view current) {
    for (const std::u16string& argument : before) {
        if (argument == u"--") {
            return false;
        }
    }
    return current.starts_with(u"--directory=") ||
           (current.starts_with(u"-C") && current.size() > 2) ||
           (!before.empty() && (before.back() == u"-C" || before.back() == u"--directory"));
}

}  // namespace

int wmain(int, wchar_t**) {
    const auto* line = reinterpret_cast<const char16_t*>(::GetCommandLineW());
    std::vector<std::string> arguments;
    for (const std::u16string& argument :
         kelvra::SplitWindowsCommandLine(kelvra::AfterProgramName(line), TakesPath)) {
        arguments.push_back(Narrow(reinterpret_cast<const wchar_t*>(argument.c_str())));
    }
    return kelvra::welcome::RunProgram(arguments);
}
