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

namespace {

using namespace kelvra::welcome;

enum Id { DirectoryOption = 256, HelpOption, VersionOption };

constexpr std::array<OptionSpec, 3> Options = {{
    {"directory", 'C', true, DirectoryOption},
    {"help", 'h', false, HelpOption},
    {"version", 0, false, VersionOption},
}};

int Run(const std::vector<std::string>& arguments) {
    Invocation invocation;
    bool help = false;
    bool version = false;
    const std::size_t command =
        ParseOptions("", arguments, Options, false, [&](int id, const std::string& value) {
            switch (id) {
                case DirectoryOption:
                    TakeDirectory(invocation, value);
                    break;
                case HelpOption:
                    help = true;
                    break;
                case VersionOption:
                    version = true;
                    break;
            }
        });
    if (help || version) {
        Output output;
        output.Add(help ? std::string(Usage)
                        : std::string(ProgramName) + " " + kelvra::Version + "\n");
        output.Finish();
        return Done;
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

int main(int argc, char** argv) {
    // Before any file is opened: a closed standard descriptor must not be
    // taken by the game file.
    kelvra::ReserveStandardDescriptors();
    // The outermost error reporting: every failure ends here, as a message
    // and an exit status.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandFailure& failure) {
        PrintError(std::string(ProgramName) + ": " + failure.what() + "\n");
        return failure.status();
    } catch (const std::exception& failure) {
        PrintError(std::string(ProgramName) + ": erro inesperado: " + failure.what() + "\n");
        return FileUnusable;
    }
}
