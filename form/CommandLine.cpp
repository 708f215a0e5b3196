/*
 * Turns the window program's arguments into one Startup: open the window, ask for a directory,
 * print help or the version, or refuse with a text. ParseCommandLine has Classify sort the
 * arguments and Decide choose among them. EnterStartupDirectory comes after, on that result, and
 * turns a failure to enter the directory into a refusal as well.
 */
#include "CommandLine.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "SideFiles.h"
#include "Version.h"
#include "WelcomePatch.h"
#include "Windows1252.h"
#include "WindowsCommandLine.h"

namespace kelvra::form {
namespace {

// Widens char by char, which is right for ASCII alone; text that may hold accents goes through
// FromUtf8 instead.
std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

#ifdef _WIN32
constexpr std::u16string_view OneDirectoryOnly = u"uma só pasta, não ";
#else
constexpr std::u16string_view OneDirectoryOnly = u"um só diretório, não ";
#endif

// `why` comes without a line break at its end: the pointer to the help follows on a line of its
// own.
Startup Refuse(const std::u16string& why) {
    return {.kind = Startup::Kind::Refuse,
            .text = u"kelvra-admin: " + why + u"\nVeja \"kelvra-admin --help\".\n"};
}

std::u16string DirectoryRefusal(std::u16string_view directory, PathProblem problem) {
    return std::u16string(directory) + u": " + FromUtf8(DirectoryProblemWords(problem)) + u".";
}

// The arguments sorted: options, and the rest, which names directories.
struct Arguments {
    std::vector<std::u16string> directories;
    bool help = false;
    bool version = false;
    bool ask = false;
    // The first option the program does not know.
    std::optional<std::u16string> unknown;
};

// Sorts without judging: which argument wins is left to Decide, so the order of the options does
// not matter.
Arguments Classify(std::span<const std::u16string> arguments) {
    Arguments sorted;
    bool optionsEnd = false;
    for (const std::u16string& argument : arguments) {
#ifdef _WIN32
        // How Windows' own programs are asked for their help.
        if (!optionsEnd && argument == u"/?") {
            sorted.help = true;
            continue;
        }
#endif
        // The empty test must come before front(), which needs a character. An empty argument and
        // a lone "-" count as directories, and after "--" everything does: "-- --ask" names a
        // directory called "--ask".
        if (optionsEnd || argument.empty() || argument.front() != u'-' || argument == u"-") {
            sorted.directories.push_back(argument);
        } else if (argument == u"--") {
            optionsEnd = true;
        } else if (argument == u"-h" || argument == u"--help") {
            sorted.help = true;
        } else if (argument == u"--version") {
            sorted.version = true;
        } else if (argument == u"--ask") {
            sorted.ask = true;
        } else if (!sorted.unknown) {
            sorted.unknown = argument;
        }
    }
    return sorted;
}

// What the sorted arguments ask for.
Startup Decide(const Arguments& arguments) {
    // Bound by position, so the names must follow the order of the fields in Arguments; swapping
    // two of the bools there would still compile.
    const auto& [directories, help, version, ask, unknown] = arguments;
    // The order of these tests is the precedence: an unknown option refuses even beside --help,
    // help wins over the version, and both win over whatever directories were named.
    if (unknown) {
        return Refuse(FromUtf8(UnknownOptionWords(ToUtf8(*unknown))));
    }
    if (help) {
        return {.kind = Startup::Kind::Help, .text = std::u16string(HelpText)};
    }
    if (version) {
        return {.kind = Startup::Kind::Version, .text = u"kelvra-admin " + Ascii(Version) + u"\n"};
    }
    if (directories.size() > 1) {
        std::u16string why = std::u16string(OneDirectoryOnly) +
                             Ascii(std::to_string(directories.size())) + u" argumentos.";
        // A path with spaces, not quoted: its parts came as arguments, the
        // first naming nothing, all of them together a place.
        std::u16string joined = directories.front();
        // "/srv/my games" without quotes comes as "/srv/my" and "games", joined again here with
        // one space.
        for (std::size_t i = 1; i < directories.size(); ++i) {
            joined += u' ' + directories[i];
        }
        std::error_code failed;
        // With an error code, a lookup that fails counts as not there instead of throwing; at
        // worst the hint is left out.
        if (!std::filesystem::exists(std::filesystem::path(directories.front()), failed) &&
            std::filesystem::exists(std::filesystem::path(joined), failed)) {
            why += u"\nUm caminho com espaços vai entre aspas: \"" + joined + u"\".";
        }
        return Refuse(why);
    }
    if (directories.empty()) {
        // --ask opens the question only when no directory is named; with one, the window opens on
        // it.
        return {.kind = ask ? Startup::Kind::AskForDirectory : Startup::Kind::OpenWindow};
    }
    if (directories.front().empty()) {
        return Refuse(DirectoryRefusal(u"\"\"", PathProblem::Empty));
    }
    std::filesystem::path directory(directories.front());
    std::error_code failed;
    // The game file itself ("Open with", a desktop's %f): its directory.
    if (std::filesystem::is_regular_file(directory, failed) &&
        directory.filename() == std::filesystem::path(GameLogicFileName)) {
        // Made absolute first, as a bare "qwprogs.dat" has an empty parent path.
        directory = std::filesystem::absolute(directory, failed).parent_path();
    }
    // The check is on the directory worked out above, but the refusal shows the argument as the
    // user gave it.
    if (const auto problem = DirectoryProblem(ToUtf8(directory.u16string()))) {
        return Refuse(DirectoryRefusal(directories.front(), *problem));
    }
#ifdef _WIN32
    // Paths for the system's own namespaces, taken as given: no C runtime
    // rule rewrites them, and a made-absolute one names another place.
    if (directories.front().starts_with(u"\\\\?\\") ||
        directories.front().starts_with(u"\\\\.\\")) {
        return {.kind = Startup::Kind::OpenWindow, .directory = directory.u16string()};
    }
#endif
    const std::filesystem::path absolute = std::filesystem::absolute(directory, failed);
    // absolute clears `failed` when it succeeds, so an error left by is_regular_file does not
    // count here. The path is tidied as text only: "/srv/a/../b" becomes "/srv/b" without asking
    // the disk.
    return {.kind = Startup::Kind::OpenWindow,
            .directory = failed ? directory.u16string() : absolute.lexically_normal().u16string()};
}

}  // namespace

std::vector<std::u16string> ArgumentsOfWindowsCommandLine(std::u16string_view line) {
    return SplitWindowsCommandLine(AfterProgramName(line), [](const std::vector<std::u16string>&,
                                                              std::u16string_view current) {
        // No option here takes a value, so the arguments before do not matter: whatever does not
        // begin with "-" is split as a path.
        return !current.starts_with(u'-');
    });
}

Startup ParseCommandLine(std::span<const std::u16string> arguments) {
    const Arguments sorted = Classify(arguments);
    Startup startup = Decide(sorted);
    // Set after Decide, so that it holds for every kind of outcome, a refusal included.
    startup.fromDesktop = sorted.ask;
    return startup;
}

Startup EnterStartupDirectory(Startup startup) {
    // An empty directory means none was named, so there is nothing to enter.
    if (startup.kind != Startup::Kind::OpenWindow || startup.directory.empty()) {
        return startup;
    }
    try {
        EnterDirectory(ToUtf8(startup.directory));
    } catch (const PathFailure& failure) {
        // The arguments were right: no pointer to the help.
        return {.kind = Startup::Kind::Refuse,
                .text = u"kelvra-admin: " + DirectoryRefusal(startup.directory, failure.problem()) +
                        u"\n"};
    }
    return startup;
}

}  // namespace kelvra::form
