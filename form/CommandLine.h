// What a window program is asked to do by its command line, decided before
// any window is made, the same for the Qt and the Win32 program: none, one
// directory to work in, --help or --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelvra::form {

struct Startup {
    enum class Kind { OpenWindow, Help, Version, Refuse };
    Kind kind = Kind::OpenWindow;
    // OpenWindow: the directory to work in, absolute, or empty for the
    // current one. Help, Version: the text to show. Refuse: why, as the
    // whole text to show, ending with a line break.
    std::u16string text;
};

// `arguments` after the program's name (and, for Qt, after Qt's own
// options are taken out).
Startup ParseCommandLine(std::span<const std::u16string> arguments);

// Why the window does not open when `directory` cannot be entered.
std::u16string UnreachableDirectoryText(std::u16string_view directory);

}  // namespace kelvra::form
