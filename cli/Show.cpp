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

using Value = CommandOption::Value;
// The ids count up from FirstCommandOptionId, each different, so that parsed.Has can tell these
// options apart.
constexpr CommandOption RawOption{"raw", 0, Value::None, FirstCommandOptionId};
constexpr CommandOption AsGameOption{"as-game", 0, Value::None, FirstCommandOptionId + 1};
constexpr CommandOption JsonOption{"json", 0, Value::None, FirstCommandOptionId + 2};
constexpr std::array Options = {DirectoryOption, HelpOption,   VersionOption,
                                RawOption,       AsGameOption, JsonOption};
// The two views exclude each other; --json is left out because it changes only the output format
// and combines with either.
constexpr std::array Views = {RawOption, AsGameOption};

}  // namespace

int Show(const Invocation& given) {
    Invocation invocation = given;
    const ParsedOptions parsed =
        ParseOptions("show", invocation.arguments, Options, OptionPlace::Anywhere, false);
    // Answered before the views and operands are checked, so help asked for along with a stray
    // argument is still shown.
    if (const auto answered = AnswerHelpOrVersion(parsed, ShowHelp)) {
        return *answered;
    }
    TakeDirectory(invocation, parsed);
    RefuseTogether(parsed, "show", Views);
    const bool raw = parsed.Has(RawOption);
    const bool asGame = parsed.Has(AsGameOption);
    const bool json = parsed.Has(JsonOption);
    if (!parsed.operands.empty()) {
        throw CommandFailure(
            WrongUsage, "show não recebe argumentos: " + parsed.operands.front() + SeeHelp("show"));
    }
    // Must come before the read: ReadWelcomeMessage takes no path and works on the directory
    // entered here.
    const std::string path = EnterGameDirectory(invocation);
    WelcomeMessage::Lines stored;
    try {
        stored = ReadWelcomeMessage(Access::ReadOnly).stored;
    } catch (const std::exception& failure) {
        ThrowFileFailure(path, failure);
    }
    std::array<std::string, MessageLineCount> lines;
    std::string warnings;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string& slot = stored[line];
        // An all-space slot gives npos, and npos + 1 wraps to 0, so the line comes out empty; "
        // Oi   " gives "  Oi". JSON never asks for colour. The continue also skips the warning
        // below, which concerns only text meant for set.
        if (asGame) {
            // Where the players see it: the centring spaces on the left stay.
            lines[line] = ToUtf8(AsTheGameShows(slot.substr(0, slot.find_last_not_of(' ') + 1),
                                                !json && ColourOnStandardOutput()));
            continue;
        }
        lines[line] = ToUtf8(FromWindows1252(raw ? slot : LineForSlot(slot)));
        // The stored bytes are tested, not the converted text, which already shows such bytes as
        // \xNN. The line is still printed.
        if (!HoldsOnlyCharacters(slot)) {
            warnings += std::string(ProgramName) + ": linha " + std::to_string(line + 1) +
                        ": tem bytes que não são caracteres, mostrados como \\xNN; set não "
                        "grava uma linha assim.\n";
        }
    }
    Output output;
    if (json) {
        nlohmann::json object{{"lines", lines}};
        AddFileTo(object, path);
        output.Add(JsonDocument(object));
    } else {
        for (const std::string& line : lines) {
            output.Add(line + "\n");
        }
    }
    // Warnings go to standard error, keeping standard output to the lines or the JSON object
    // alone, and they leave the exit status at Done.
    PrintError(warnings);
    output.Finish();
    return Done;
}

}  // namespace kelvra::welcome
