// The program's entry on Windows: arguments come as UTF-16 and go on as
// UTF-8, like everything else inside the program; they are split from the
// command line itself, as the window splits its own.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "Command.h"
#include "Utf.h"
#include "WindowsCommandLine.h"

namespace {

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
        // A lone surrogate goes on as its own three bytes: the argument is
        // then refused as not UTF-8 where it stands.
        arguments.push_back(kelvra::ToUtf8(argument));
    }
    return kelvra::welcome::RunProgram(arguments);
}
