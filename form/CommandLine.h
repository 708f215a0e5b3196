// What a window program is asked to do by its command line, decided before
// any window is made, the same for the Qt and the Win32 program: none, one
// directory to work in (or the qwprogs.dat in it), --ask, --help or
// --version.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kelvra::form {

struct Startup {
    // AskForDirectory: --ask without a directory, as a desktop's menu starts
    // the program; the window asks for the directory first.
    enum class Kind { OpenWindow, AskForDirectory, Help, Version, Refuse };
    Kind kind = Kind::OpenWindow;
    // Help, Version: the text to show. Refuse: why, as the whole text to
    // show, ending with a line break.
    std::u16string text{};
    // OpenWindow: the directory to work in, absolute, or empty for the
    // current one.
    std::u16string directory{};
    // --ask was given, as the desktop entry starts the program (from a
    // menu, or "Open with" a qwprogs.dat).
    bool fromDesktop = false;
};

// The title of the folder chooser that --ask opens.
inline constexpr std::u16string_view AskForDirectoryTitle =
    u"Escolha a pasta do servidor, onde está o qwprogs.dat";

// `arguments` after the program's name (and, for Qt, after Qt's own
// options are taken out).
Startup ParseCommandLine(std::span<const std::u16string> arguments);

// Enters the directory `startup` names, if any (every later step works on
// "qwprogs.dat" in the current directory); when it cannot be entered, a
// refusal that says why, as ParseCommandLine words it.
Startup EnterStartupDirectory(Startup startup);

}  // namespace kelvra::form
