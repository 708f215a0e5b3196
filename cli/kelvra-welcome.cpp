// kelvra-welcome: shows or changes the welcome message in a "qwprogs.dat"
// from a terminal, for servers without a desktop. The window's companion:
// the same core, the same character rule, the same failure texts, and no
// toolkit.
#include <array>
#include <exception>
#include <string>
#include <vector>

#include "Command.h"
#include "Help.h"
#include "SideFiles.h"
#include "Version.h"

namespace kelvra::welcome {
namespace {

constexpr CommandOption VersionOption{"version", 0, false, FirstCommandOptionId};
constexpr std::array Options = {DirectoryOption, HelpOption, VersionOption};

int Run(const std::vector<std::string>& arguments) {
    Invocation invocation;
    const ParsedOptions parsed = ParseOptions("", arguments, Options, false);
    TakeDirectory(invocation, parsed);
    const std::size_t command = parsed.first;
    if (parsed.Has(HelpOption)) {
        return PrintAll(Usage);
    }
    if (parsed.Has(VersionOption)) {
        return PrintAll(std::string(ProgramName) + " " + kelvra::Version + "\n");
    }
    if (command >= arguments.size()) {
        PrintError(Usage);
        throw CommandFailure(WrongUsage, "falta o comando.");
    }
    const std::string& name = arguments[command];
    invocation.arguments.assign(arguments.begin() + static_cast<std::ptrdiff_t>(command) + 1,
                                arguments.end());
    if (name == "show") {
        return Show(invocation);
    }
    if (name == "set") {
        return Set(invocation);
    }
    PrintError(Usage);
    RequireUtf8(name, "o comando");
    throw CommandFailure(WrongUsage, "comando desconhecido: " + name);
}

}  // namespace

int RunProgram(const std::vector<std::string>& arguments) noexcept {
    // Before any file is opened: a closed standard descriptor must not be
    // taken by the game file.
    kelvra::ReserveStandardDescriptors();
    // The outermost error reporting: every failure ends here, as a message
    // and an exit status.
    try {
        return Run(arguments);
    } catch (const CommandFailure& failure) {
        PrintError(std::string(ProgramName) + ": " + failure.what() + "\n");
        return failure.status();
    } catch (const std::exception& failure) {
        PrintError(std::string(ProgramName) + ": erro inesperado: " + failure.what() + "\n");
        return FileUnusable;
    }
}

}  // namespace kelvra::welcome
