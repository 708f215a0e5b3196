// kelvra-welcome: shows or changes the welcome message in a "qwprogs.dat"
// from a terminal, for servers without a desktop. The window's companion:
// the same core, the same character rule, the same failure texts, and no
// toolkit.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Command.h"
#include "FileLayer.h"
#include "Help.h"
#include "SideFiles.h"
#include "Utf.h"
#include "WelcomePatch.h"
#include "WindowsCommandLine.h"

namespace kelvra::welcome {
namespace {

// --json before the command is taken only with --help or --version, which
// it turns into JSON, as after a command.
constexpr CommandOption JsonOption{"json", 0, CommandOption::Value::None, FirstCommandOptionId};
// In the help's order.
constexpr std::array Lines = {
    OptionHelp{DirectoryOption, "DIR", DirectoryWords},
    OptionHelp{HelpOption, {}, HelpWords},
    OptionHelp{VersionOption, {}, VersionWords},
    OptionHelp{JsonOption, {}, {}},
};
constexpr std::array Options = TakenOptions(Lines);

std::string ProgramHelp() {
    return std::string(Usage) + OptionLines(Lines) + std::string(UsageAfterOptions);
}

}  // namespace

std::span<const CommandOption> OptionsOf(std::string_view command) {
    if (command == "show") {
        return ShowOptions();
    }
    if (command == "set") {
        return SetOptions();
    }
    return Options;
}

namespace {

// Every option of every command, the program's own first: the same name
// means the same kind of value in every command.
std::vector<CommandOption> EveryCommandsOptions() {
    std::vector<CommandOption> every;
    for (const std::string_view command : {"", "show", "set"}) {
        const auto options = OptionsOf(command);
        every.insert(every.end(), options.begin(), options.end());
    }
    return every;
}

// The option that getopt would take `name` for: the one so named, or the
// one whose name alone begins so; none when unknown or ambiguous.
std::optional<CommandOption> LongOptionNamed(std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::optional<CommandOption> begun;
    bool ambiguous = false;
    for (const CommandOption& option : EveryCommandsOptions()) {
        const std::string_view candidate = option.longName;
        if (candidate == name) {
            return option;
        }
        if (candidate.starts_with(name)) {
            ambiguous = ambiguous || (begun && begun->longName != candidate);
            begun = option;
        }
    }
    return ambiguous ? std::nullopt : begun;
}

std::optional<CommandOption> ShortOptionNamed(char letter) {
    for (const CommandOption& option : EveryCommandsOptions()) {
        if (option.shortName == letter) {
            return option;
        }
    }
    return std::nullopt;
}

// In a group of short options ("-nC..."), the option that takes a value, if
// any, and whether its value begins inside the group.
std::pair<std::optional<CommandOption>, bool> GroupsValueOption(std::string_view group) {
    for (std::size_t at = 1; at < group.size(); ++at) {
        const auto option = ShortOptionNamed(group[at]);
        if (!option) {
            return {std::nullopt, false};
        }
        if (option->value == CommandOption::Value::Required) {
            return {option, at + 1 < group.size()};
        }
    }
    return {std::nullopt, false};
}

bool IsShortGroup(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-' && argument[1] != '-';
}

}  // namespace

bool ValueIsAPath(std::span<const std::string> before, std::string_view current) {
    if (std::find(before.begin(), before.end(), "--") != before.end()) {
        return false;
    }
    // The value of the option just before, whatever it looks like.
    if (!before.empty()) {
        const std::string_view previous = before.back();
        std::optional<CommandOption> option;
        if (previous.starts_with("--")) {
            if (previous.find('=') == std::string_view::npos) {
                option = LongOptionNamed(previous.substr(2));
            }
        } else if (IsShortGroup(previous)) {
            const auto [taking, inside] = GroupsValueOption(previous);
            option = inside ? std::nullopt : taking;
        }
        if (option && option->value == CommandOption::Value::Required) {
            return option->path;
        }
    }
    if (current.starts_with("--")) {
        const std::size_t equals = current.find('=');
        const auto option = equals == std::string_view::npos
                                ? std::nullopt
                                : LongOptionNamed(current.substr(2, equals - 2));
        return option && option->path;
    }
    if (IsShortGroup(current)) {
        const auto [option, inside] = GroupsValueOption(current);
        return option && inside && option->path;
    }
    return false;
}

std::vector<std::string> ArgumentsOfWindowsCommandLine(std::u16string_view line) {
    const auto takesPath = [](const std::vector<std::u16string>& before,
                              std::u16string_view current) {
        std::vector<std::string> earlier;
        earlier.reserve(before.size());
        for (const std::u16string& argument : before) {
            earlier.push_back(ToUtf8(argument));
        }
        return ValueIsAPath(earlier, ToUtf8(current));
    };
    std::vector<std::string> arguments;
    for (const std::u16string& argument :
         SplitWindowsCommandLine(AfterProgramName(line), takesPath)) {
        // A lone surrogate goes on as its own three bytes: the argument is
        // then refused as not UTF-8 where it stands.
        arguments.push_back(ToUtf8(argument));
    }
    return arguments;
}

namespace {

// The game's directory that `argument` names, when it is a "qwprogs.dat"
// (any case, as Windows names files) or a directory: what Explorer gives a
// program a file or a folder was dropped on.
std::optional<std::string> DroppedGameDirectory(const std::string& argument) {
    const std::size_t separator = argument.find_last_of("\\/");
    const std::string name =
        separator == std::string::npos ? argument : argument.substr(separator + 1);
    const std::string_view wanted = GameLogicFileName;
    if (std::equal(name.begin(), name.end(), wanted.begin(), wanted.end(),
                   [](char given, char expected) {
                       return std::tolower(static_cast<unsigned char>(given)) == expected;
                   })) {
        if (separator == std::string::npos) {
            return std::string(".");
        }
        // A root keeps its separator: "C:" alone is the drive's current
        // folder, not "C:\\".
        const bool root = separator == 0 || argument[separator - 1] == ':';
        return argument.substr(0, root ? separator + 1 : separator);
    }
    if (!argument.empty() && !DirectoryProblem(argument)) {
        return argument;
    }
    return std::nullopt;
}

// The message of the "qwprogs.dat" in `directory`, as show prints it, for a
// user who dropped the file or its folder on the program: said what it is,
// shown, and kept on the screen until a key is pressed, as its console
// closes with it. A failure is told the same way.
int ShowDropped(const std::string& directory, SystemCalls& calls) {
    TitleTheConsole(ProgramName);
    WriteStandardOutput(DroppedIntroduction);
    Invocation invocation;
    invocation.calls = &calls;
    invocation.directory = directory;
    invocation.directoryGiven = true;
    int status = Done;
    try {
        status = Show(invocation);
    } catch (const CommandFailure& failure) {
        PrintError(std::string(ProgramName) + ": " + failure.what() + "\n");
        status = failure.status();
    }
    // Standard output is closed once show has written to it; the console
    // shows standard error alike.
    WriteStandardError(DroppedExplanation);
    WaitForAKey();
    return status;
}

int Run(const std::vector<std::string>& arguments, SystemCalls& calls) {
    Invocation invocation;
    invocation.calls = &calls;
    const ParsedOptions parsed = ParseOptions("", arguments, Options, OptionPlace::First, false);
    TakeDirectory(invocation, parsed);
    if (const auto answered = AnswerHelpOrVersion(parsed, ProgramHelp(), parsed.Has(JsonOption))) {
        return *answered;
    }
    if (parsed.Has(JsonOption)) {
        throw CommandFailure(WrongUsage,
                             "--json vai depois do comando: kelvra-welcome show --json, ou set "
                             "--json." +
                                 SeeHelp(""));
    }
    // A file or a folder dropped on the program in Explorer.
    if (arguments.size() == 1 && AloneInItsConsole()) {
        if (const auto directory = DroppedGameDirectory(arguments.front())) {
            return ShowDropped(*directory, calls);
        }
    }
    if (parsed.operands.empty()) {
        // Opened with a double-click: its console would close before the
        // usage could be read, and the user came for a window.
        if (arguments.empty() && AloneInItsConsole()) {
            TitleTheConsole(ProgramName);
            WriteStandardOutput(OpenedWithADoubleClick);
            WaitForAKey();
            return WrongUsage;
        }
        PrintError(ProgramHelp());
        throw CommandFailure(WrongUsage, "falta o comando.");
    }
    const std::string& name = parsed.operands.front();
    invocation.arguments.assign(parsed.operands.begin() + 1, parsed.operands.end());
    if (name == "show") {
        return Show(invocation);
    }
    if (name == "set") {
        return Set(invocation);
    }
    RequireUtf8(name, "o comando");
    for (const char* known : {"show", "set"}) {
        if (name.size() == std::string_view(known).size() &&
            std::equal(name.begin(), name.end(), known, [](char given, char command) {
                return std::tolower(static_cast<unsigned char>(given)) == command;
            })) {
            throw CommandFailure(WrongUsage, "comando desconhecido: " + name +
                                                 "; os comandos se "
                                                 "escrevem em minúsculas: " +
                                                 known + "." + SeeHelp(known));
        }
    }
    PrintError(ProgramHelp());
    throw CommandFailure(WrongUsage, "comando desconhecido: " + name);
}

// The failure as one JSON object on standard output, for a script that
// reads only that.
void PrintJsonFailure(const CommandFailure& failure) {
    nlohmann::json object{{"error", KindName(failure.kind())},
                          {"message", failure.what()},
                          {"status", failure.status()},
                          {"written", failure.status() == WrittenThenFailed}};
    if (!failure.path().empty()) {
        AddFileTo(object, failure.path());
    }
    if (!failure.backup().empty()) {
        object["backup"] = failure.backup();
    }
    if (!failure.warnings().empty()) {
        object["warnings"] = failure.warnings();
    }
    try {
        WriteStandardOutput(JsonDocument(object));
    } catch (const PathFailure&) {
        // Told on standard error already; nothing more can be said.
    }
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) noexcept {
    return RunProgram(arguments, OperatingSystemCalls());
}

int RunProgram(const std::vector<std::string>& arguments, SystemCalls& calls) noexcept {
    // Before any file is opened: a closed standard descriptor must not be
    // taken by the game file.
    kelvra::ReserveStandardDescriptors();
    const bool json = AsksForJson(arguments);
    // The outermost error reporting: every failure ends here, as a message
    // and an exit status.
    try {
        try {
            return Run(arguments, calls);
        } catch (const CommandFailure&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw CommandFailure(
                NothingWritten, FailureKind::Unexpected,
                std::string(ProblemWords(PathProblem::NoMemory)) + "; nada foi gravado.");
        } catch (const std::exception& failure) {
            throw CommandFailure(NothingWritten, FailureKind::Unexpected,
                                 std::string("erro inesperado: ") + failure.what());
        }
    } catch (const CommandFailure& failure) {
        PrintError(std::string(ProgramName) + ": " + failure.what() + "\n");
        if (json) {
            PrintJsonFailure(failure);
        }
        return failure.status();
    } catch (...) {
        PrintError(std::string(ProgramName) + ": erro inesperado.\n");
        return NothingWritten;
    }
}

}  // namespace kelvra::welcome
