// What a window program is asked to do by its command line, decided before
// any window is made, the same for the Qt and the Win32 program: none, one
// directory to work in (or the qwprogs.dat in it), --ask, --help or
// --version.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The window program's --help, in each system's own words and layout: a
// terminal's columns on Linux; on Windows, where a box shows it in a face
// whose columns never line up, a line per option, and "pasta".
#ifdef _WIN32
inline constexpr std::u16string_view HelpText =
    u"Uso: kelvra-admin.exe [--ask] [PASTA | PASTA\\qwprogs.dat]\n"
    u"\n"
    u"Abre a janela que altera a mensagem de boas-vindas do qwprogs.dat da PASTA (o "
    u"padrão é a pasta em que o programa é aberto).\n"
    u"\n"
    u"--ask: sem PASTA, pergunta por ela numa janela.\n"
    u"-h, --help: mostra esta ajuda.\n"
    u"--version: mostra a versão.\n"
    u"\n"
    u"Num prompt de comando ou num script, use kelvra-welcome.exe (veja LEIA-ME.txt).";
#else
inline constexpr std::u16string_view HelpText =
    u"Uso: kelvra-admin [--ask] [DIRETÓRIO | DIRETÓRIO/qwprogs.dat]\n"
    u"Abre a janela que altera a mensagem de boas-vindas do qwprogs.dat do DIRETÓRIO\n"
    u"(o padrão é o diretório atual).\n"
    u"\n"
    u"  --ask        sem DIRETÓRIO, pergunta por ele numa janela (o menu usa assim)\n"
    u"  -h, --help   mostra esta ajuda\n"
    u"  --version    mostra a versão\n"
    u"\n"
    u"Opções do Qt, como -platform e -style, também são aceitas.\n"
    u"Sem área de trabalho, use kelvra-welcome (veja \"man kelvra-welcome\").\n";
#endif

// The title of the folder chooser that --ask opens.
inline constexpr std::u16string_view AskForDirectoryTitle =
    u"Escolha a pasta do servidor, onde está o qwprogs.dat";

// `arguments` after the program's name (and, for Qt, after Qt's own
// options are taken out).
Startup ParseCommandLine(std::span<const std::u16string> arguments);

// The arguments of a whole Windows command line after the program's name,
// for ParseCommandLine: split as the C runtime splits them, but for the
// last backslash of an argument that is no option, the folder's path as a
// shortcut gives it ("C:\Jogos\Meu Quake\qw\").
std::vector<std::u16string> ArgumentsOfWindowsCommandLine(std::u16string_view line);

// Enters the directory `startup` names, if any (every later step works on
// "qwprogs.dat" in the current directory); when it cannot be entered, a
// refusal that says why, as ParseCommandLine words it.
Startup EnterStartupDirectory(Startup startup);

}  // namespace kelvra::form
