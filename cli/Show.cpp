// kelvra-welcome show: the five lines now in the file, one per line, each
// as the text that set turns back into the same slot.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

#include "Command.h"
#include "Escapes.h"
#include "GameView.h"
#include "Help.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

using Value = CommandOption::Value;
// The four ids count up from FirstCommandOptionId, so no two options here share one; the next
// option added takes + 4.
constexpr CommandOption RawOption{"raw", 0, Value::None, FirstCommandOptionId};
constexpr CommandOption AsGameOption{"as-game", 0, Value::None, FirstCommandOptionId + 1};
constexpr CommandOption JsonOption{"json", 0, Value::None, FirstCommandOptionId + 2};
constexpr CommandOption EscapesOption{"escapes", 0, Value::None, FirstCommandOptionId + 3};
// In the help's order.
constexpr std::array Lines = {
    OptionHelp{DirectoryOption, "DIR", DirectoryWords},
    OptionHelp{RawOption, {}, RawWords},
    OptionHelp{EscapesOption, {}, ShowEscapesWords},
    OptionHelp{AsGameOption, {}, AsGameWords},
    OptionHelp{ClientOption, "CLIENTE", ShowClientWords},
    OptionHelp{PictureOption, "ARQUIVO", PictureWords},
    OptionHelp{ScaleOption, "N", ScaleWords},
    OptionHelp{GameDataOption, "CAMINHO", GameDataWords},
    OptionHelp{JsonOption, {}, ShowJsonWords},
    OptionHelp{WaitOption, "SEGUNDOS", ShowWaitWords},
    OptionHelp{HelpOption, {}, HelpWords},
    OptionHelp{VersionOption, {}, {}},
};
// Derived from Lines, so the parser and the help text work from one table: an option added there
// is both accepted and listed.
constexpr std::array Options = TakenOptions(Lines);
}  // namespace

// The span points into a constexpr array at namespace scope, so it stays valid after the call.
std::span<const CommandOption> ShowOptions() {
    return Options;
}

namespace {

// Two pairs rather than one set of three, because --raw and --escapes may come together: the
// escapes then spell the whole slot instead of what LineForSlot leaves of it.
constexpr std::array Views = {RawOption, AsGameOption};
constexpr std::array GameViewAndEscapes = {EscapesOption, AsGameOption};

// The client matters only to the game view and the picture, so --client without either is a usage
// error, thrown before its value is read. Without --client the answer is Ezquake.
GameClient ClientAsked(const ParsedOptions& parsed, bool asGame) {
    if (parsed.Has(ClientOption) && !asGame && !parsed.Has(PictureOption)) {
        throw CommandFailure(WrongUsage,
                             "--client vale só com --as-game ou --picture." + SeeHelp("show"));
    }
    return ClientGiven(parsed, ClientOption, "show").value_or(GameClient::Ezquake);
}

}  // namespace

// Options are settled first, then the message is read once, and the text, the JSON and the picture
// are all made from that one reading. Failures leave as exceptions; a normal run returns Done.
int Show(const Invocation& given) {
    Invocation invocation = given;
    const ParsedOptions parsed =
        ParseOptions("show", invocation.arguments, Options, OptionPlace::Anywhere, false);
    // Answered before the checks on combinations, so --help still works beside options that
    // exclude each other, such as --raw with --as-game.
    if (const auto answered = AnswerHelpOrVersion(
            parsed, std::string(ShowHelp) + OptionLines(Lines) + std::string(ShowHelpAfterOptions),
            parsed.Has(JsonOption))) {
        return *answered;
    }
    TakeDirectory(invocation, parsed);
    RefuseTogether(parsed, "show", Views);
    RefuseTogether(parsed, "show", GameViewAndEscapes);
    const bool raw = parsed.Has(RawOption);
    const bool asGame = parsed.Has(AsGameOption);
    const bool json = parsed.Has(JsonOption);
    const bool escapes = parsed.Has(EscapesOption);
    const GameClient client = ClientAsked(parsed, asGame);
    const std::optional<PictureAsked> picture = PictureAskedIn(parsed, "show", json, true);
    const ViewTerminal terminal = TerminalOfStandardOutput();
    const std::chrono::milliseconds wait = LockWaitAsked(parsed, "show");
    // The last usage check before the game directory is entered. The message names just the first
    // stray argument.
    if (!parsed.operands.empty()) {
        throw CommandFailure(
            WrongUsage, "show não recebe argumentos: " + parsed.operands.front() + SeeHelp("show"));
    }
    const std::string path = EnterGameDirectory(invocation);
    WelcomeMessage::Lines stored;
    bool unlocked = false;
    // Only the reading is inside the try, so its failures are reported against path, while those
    // of later steps, such as the picture's, pass through unchanged.
    try {
        const FoundMessage found =
            ReadBetweenChanges(*invocation.calls, wait, nullptr, SayWhenWaiting(wait));
        stored = found.stored;
        unlocked = found.unlocked;
    } catch (const std::exception& failure) {
        ThrowFileFailure(path, failure);
    }
    std::array<std::string, MessageLineCount> lines;
    std::array<std::string, MessageLineCount> escaped;
    Warnings warnings;
    if (unlocked) {
        warnings.push_back(path +
                           ": o sistema de arquivos não tem travas (flock), e outra execução não "
                           "pôde ser mantida de fora: se um set gravava ao mesmo tempo, a "
                           "mensagem lida pode estar pela metade. Rode show de novo para "
                           "conferir.");
    }
    // A byte 0x00 ends the game's string: the lines after it never show.
    bool ended = false;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string& slot = stored[line];
        // Only the displayed text depends on --raw; the warnings and the game view below work on
        // the slot itself.
        const std::string text = raw ? slot : LineForSlot(slot);
        // A 0x00 ends the game's string: this line shows up to it, the
        // ones after it not at all.
        const bool reachesTheScreen = !ended;
        ended = ended || slot.find('\0') != slot.npos;
        // What the players will see otherwise than the bytes say, for an
        // audit of the message as it stands.
        if (reachesTheScreen) {
            WarnOfTheGame(slot, line + 1, warnings);
            WarnOffCentre(slot, line + 1, warnings);
        }
        // Filled before the branches below can continue, because the JSON carries the escapes
        // whichever view was asked for.
        escaped[line] = ToEscapes(text);
        // Trailing spaces are cut: in "  Oi   " the last other character is at index 3, so
        // substr(0, 4) keeps "  Oi". In a slot of spaces alone, npos + 1 wraps to 0 and the line
        // is empty. Lines past a 0x00 stay empty too.
        if (asGame) {
            // Where the players see it: the centring spaces on the left stay.
            if (reachesTheScreen) {
                // JSON carries the look-alikes alone, as data.
                lines[line] = ToUtf8(AsTheGameShows(slot.substr(0, slot.find_last_not_of(' ') + 1),
                                                    json ? ViewTerminal{} : terminal, client));
            }
            continue;
        }
        if (escapes) {
            lines[line] = escaped[line];
            continue;
        }
        lines[line] = ToUtf8(FromWindows1252(text));
        // Reached only by the plain and --raw views; the other two have already moved on to the
        // next line.
        if (!HoldsOnlyCharacters(slot)) {
            warnings.push_back(std::string("linha ").append(std::to_string(line + 1)) +
                               ": tem bytes que não são caracteres, mostrados como \\xNN; set "
                               "não grava uma linha assim. \"show --escapes\" mostra todos os "
                               "bytes numa forma que \"set --escapes\" grava de volta.");
        }
    }
    WarnOfNativeGameLibraries(warnings);
    // The picture goes first: its font's warnings are the run's too.
    std::string png;
    nlohmann::json pictureJson;
    // Has to run before the JSON object is built, which copies the warnings: one added later would
    // be printed but missing from the JSON.
    if (picture) {
        pictureJson = WritePicture(*picture, stored, path, warnings, NothingWritten, png);
    }
    Output output;
    if (json) {
        nlohmann::json object{{"lines", lines}, {"escaped", escaped}, {"warnings", warnings}};
        AddFileTo(object, path);
        if (picture) {
            object["picture"] = pictureJson;
        }
        output.Add(JsonDocument(object));
    } else if (picture && picture->file == "-") {
        // The picture is the whole output.
        output.Add(png);
    } else {
        // Also runs when the picture went to a named file. Empty lines are printed as well, so the
        // count stays at MessageLineCount.
        for (const std::string& line : lines) {
            output.Add(line + "\n");
        }
    }
    // Printed in every mode, even with --json, where the same warnings are also in the object.
    PrintWarnings(warnings);
    output.Finish();
    return Done;
}

}  // namespace kelvra::welcome
