// kelvra-welcome show: the five lines now in the file, one per line, each
// as the text that set turns back into the same slot.
#include <nlohmann/json.hpp>

#include <array>

#include "Command.h"
#include "GameView.h"
#include "Help.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

enum Id { DirectoryOption = 256, HelpOption, RawOption, AsGameOption, JsonOption };

constexpr std::array<OptionSpec, 5> Options = {{
    {"directory", 'C', true, DirectoryOption},
    {"help", 'h', false, HelpOption},
    {"raw", 0, false, RawOption},
    {"as-game", 0, false, AsGameOption},
    {"json", 0, false, JsonOption},
}};

}  // namespace

int Show(const Invocation& given) {
    Invocation invocation = given;
    bool raw = false;
    bool asGame = false;
    bool json = false;
    bool help = false;
    const std::size_t first = ParseOptions("show", invocation.arguments, Options, false,
                                           [&](int id, const std::string& value) {
                                               switch (id) {
                                                   case DirectoryOption:
                                                       TakeDirectory(invocation, value);
                                                       break;
                                                   case HelpOption:
                                                       help = true;
                                                       break;
                                                   case RawOption:
                                                       raw = true;
                                                       break;
                                                   case AsGameOption:
                                                       asGame = true;
                                                       break;
                                                   case JsonOption:
                                                       json = true;
                                                       break;
                                               }
                                           });
    Output output;
    if (help) {
        output.Add(ShowHelp);
        output.Finish();
        return Done;
    }
    if (first < invocation.arguments.size()) {
        throw CommandFailure(WrongUsage,
                             "show não recebe argumentos: " + invocation.arguments[first] +
                                 "\nVeja \"kelvra-welcome show --help\".");
    }
    const std::string path = EnterGameDirectory(invocation);
    WelcomeMessage::Lines stored;
    try {
        stored = ReadWelcomeMessage(Access::ReadOnly).stored;
    } catch (const IoFailure& failure) {
        ThrowFileFailure(path, failure);
    } catch (const UnsuitableFile& failure) {
        ThrowFileFailure(path, failure);
    }
    std::array<std::string, MessageLineCount> lines;
    std::string warnings;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string& slot = stored[line];
        if (asGame) {
            // Where the players see it: the centring spaces on the left stay.
            lines[line] = ToUtf8(AsTheGameShows(slot.substr(0, slot.find_last_not_of(' ') + 1),
                                                !json && ColourOnStandardOutput()));
            continue;
        }
        lines[line] = ToUtf8(FromWindows1252(raw ? slot : LineForSlot(slot)));
        if (!HoldsOnlyCharacters(slot)) {
            warnings += std::string(ProgramName) + ": linha " + std::to_string(line + 1) +
                        ": tem bytes que não são caracteres, mostrados como \\xNN; set não "
                        "grava uma linha assim.\n";
        }
    }
    if (json) {
        output.Add(nlohmann::json{{"file", path}, {"lines", lines}}.dump(2) + "\n");
    } else {
        for (const std::string& line : lines) {
            output.Add(line + "\n");
        }
    }
    PrintError(warnings);
    output.Finish();
    return Done;
}

}  // namespace kelvra::welcome
