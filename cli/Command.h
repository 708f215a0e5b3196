// What the commands of kelvra-welcome share: how they end, how they read
// their options, and how they tell the user what happened.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvra {
class SystemCalls;
struct ViewTerminal;
enum class GameClient;
}  // namespace kelvra

namespace kelvra::welcome {

// A directory in the words each system's users have for it: Explorer's
// "pasta" on Windows.
#ifdef _WIN32
inline constexpr std::string_view OneDirectory = "uma só pasta";
inline constexpr std::string_view TheGameDirectory = "a pasta do jogo";
inline constexpr std::string_view GivenOrCurrent = " (a dada com -C, ou a atual)";
inline constexpr std::string_view InThisDirectory = "nesta pasta";
#else
inline constexpr std::string_view OneDirectory = "um só diretório";
inline constexpr std::string_view TheGameDirectory = "o diretório do jogo";
inline constexpr std::string_view GivenOrCurrent = " (o dado com -C, ou o atual)";
inline constexpr std::string_view InThisDirectory = "neste diretório";
#endif

inline constexpr std::string_view ProgramName = "kelvra-welcome";

// The exit statuses. Only WrittenThenFailed follows a write to the game
// file; every other failure wrote nothing to it.
inline constexpr int Done = 0;               // changed or not
inline constexpr int NothingWritten = 1;     // the game file, its directory, the output
inline constexpr int WrongUsage = 2;         // nothing was touched
inline constexpr int WrittenThenFailed = 3;  // the message was written; a later step failed

// What went wrong, as --json names it for scripts: these words never change.
enum class FailureKind { Usage, Source, Directory, File, Busy, Output, Moved, Changed, Unexpected };
std::string_view KindName(FailureKind kind) noexcept;

// Ends a command with `status` and, on standard error, "kelvra-welcome: "
// and the message (UTF-8).
class CommandFailure : public std::runtime_error {
  public:
    CommandFailure(int status, const std::string& message)
        : CommandFailure(status, status == WrongUsage ? FailureKind::Usage : FailureKind::File,
                         message) {}
    // `path`: the game file's, when the failure is about it.
    CommandFailure(int status, FailureKind kind, const std::string& message, std::string path = {})
        : std::runtime_error(message), status_(status), kind_(kind), path_(std::move(path)) {}
    int status() const noexcept { return status_; }
    FailureKind kind() const noexcept { return kind_; }
    const std::string& path() const noexcept { return path_; }
    // The backup made before the failure, if any: named in the words and
    // the JSON, as the way back.
    const std::string& backup() const noexcept { return backup_; }
    CommandFailure WithBackup(const std::string& backup) const;
    // The warnings of what the run had checked before it failed, for the
    // JSON (standard error had them already, unless --quiet).
    const std::vector<std::string>& warnings() const noexcept { return warnings_; }
    CommandFailure WithWarnings(std::vector<std::string> warnings) const {
        CommandFailure with = *this;
        with.warnings_ = std::move(warnings);
        return with;
    }

  private:
    int status_;
    FailureKind kind_;
    std::string path_;
    std::string backup_;
    std::vector<std::string> warnings_;
};

// What a command is run with: its arguments after its name, and the -C
// directory given before the command, if any.
struct Invocation {
    std::vector<std::string> arguments;
    std::string directory;
    bool directoryGiven = false;
    // The calls the game file's steps go through: the system's own, or a
    // test's that makes a step fail.
    SystemCalls* calls = nullptr;
};

// One option of a command, for getopt_long: `shortName` 0 when it has none;
// ids from FirstOptionId up, clear of every short name. `path`: its value
// names a file or a directory (ValueIsAPath).
struct CommandOption {
    enum class Value { None, Required, Optional };
    const char* longName;
    char shortName;
    Value value;
    int id;
    bool path = false;
};

inline constexpr int FirstOptionId = 256;
// Every command takes these three; "-?" and "/?" ask for help too, as on
// Windows.
inline constexpr CommandOption DirectoryOption{"directory", 'C', CommandOption::Value::Required,
                                               FirstOptionId, true};
inline constexpr CommandOption HelpOption{"help", 'h', CommandOption::Value::None,
                                          FirstOptionId + 1};
inline constexpr CommandOption VersionOption{"version", 0, CommandOption::Value::None,
                                             FirstOptionId + 2};
// How long to wait for another program that holds the file's lock, as
// flock -w; show and set take it.
inline constexpr CommandOption WaitOption{"wait", 'w', CommandOption::Value::Required,
                                          FirstOptionId + 3};
inline constexpr int FirstCommandOptionId = FirstOptionId + 4;
// The picture of the message, which show and set draw alike: its file, the
// client drawn as, the scale and the game data its font comes from.
inline constexpr int FirstPictureOptionId = FirstOptionId + 64;
inline constexpr CommandOption PictureOption{"picture", 0, CommandOption::Value::Required,
                                             FirstPictureOptionId, true};
inline constexpr CommandOption ScaleOption{"scale", 0, CommandOption::Value::Required,
                                           FirstPictureOptionId + 1};
inline constexpr CommandOption GameDataOption{"game-data", 0, CommandOption::Value::Required,
                                              FirstPictureOptionId + 2, true};
inline constexpr CommandOption ClientOption{"client", 0, CommandOption::Value::Required,
                                            FirstPictureOptionId + 3};

// One option as a command's help lists it: the name of its value ("DIR";
// empty for an option without one) and what it does, lines of at most 56
// columns joined by "\n"; an option without words is taken but not listed.
// A command's table of these, in the help's order, is the one list of its
// options: getopt's (TakenOptions), the help's (OptionLines), the
// completion's and the JSON's all come from it.
struct OptionHelp {
    CommandOption option;
    std::string_view value;
    std::string_view words;
};

template <std::size_t N>
constexpr std::array<CommandOption, N> TakenOptions(const std::array<OptionHelp, N>& lines) {
    std::array<CommandOption, N> options{};
    for (std::size_t index = 0; index < N; ++index) {
        options[index] = lines[index].option;
    }
    return options;
}

// The help's lines of `lines`: "  -C, --directory DIR   usa...", the words
// from column 24 on.
std::string OptionLines(std::span<const OptionHelp> lines);

// The options of one command line, as given.
struct ParsedOptions {
    // Each option's id and value (empty for a flag), in the order given.
    std::vector<std::pair<int, std::string>> given;
    // The arguments that are no option, in the order given.
    std::vector<std::string> operands;
    // How many of `operands` came before a "--".
    std::size_t beforeDoubleDash = 0;

    bool Has(const CommandOption& option) const;
    // The value given last.
    std::optional<std::string> Value(const CommandOption& option) const;
};

// Where the options of a command line may stand.
enum class OptionPlace {
    // Before the first argument that is no option, which ends them (the
    // command's name).
    First,
    // Anywhere before "--", as GNU programs take them: an option the user
    // meant is never taken as a line.
    Anywhere,
};

// Parses `arguments` (after the command's name); `--` ends the options.
// Throws CommandFailure (WrongUsage) in the project's words for an unknown
// option or a missing value; `dashedLines` adds the hint for a line that
// begins with a dash.
ParsedOptions ParseOptions(std::string_view command, std::span<const std::string> arguments,
                           std::span<const CommandOption> options, OptionPlace place,
                           bool dashedLines);

// The help text or the version when `parsed` asks for either (help first),
// with `json` as one JSON object ("help" or "version"): the status to end
// with.
std::optional<int> AnswerHelpOrVersion(const ParsedOptions& parsed, std::string_view help,
                                       bool json = false);

// Refuses a command line that gives more than one of `exclusive`.
void RefuseTogether(const ParsedOptions& parsed, std::string_view command,
                    std::span<const CommandOption> exclusive);

// "\nVeja \"kelvra-welcome COMANDO --help\"."
std::string SeeHelp(std::string_view command);

// Whether the program was asked for JSON: "--json" before any "--".
bool AsksForJson(std::span<const std::string> arguments);

// What a run says on standard error when another holds the file and it
// begins to wait up to `wait` for it: why it pauses.
std::function<void()> SayWhenWaiting(std::chrono::milliseconds wait);

// --wait's SECONDS (0 or more, decimals too), or the usual wait.
std::chrono::milliseconds LockWaitAsked(const ParsedOptions& parsed, std::string_view command);

// Takes the -C directories of `parsed`: one in all, before the command or
// after it.
void TakeDirectory(Invocation& invocation, const ParsedOptions& parsed);

// Makes the directory current (the current one when none was given), so
// that the core finds its "qwprogs.dat" there; returns the file's full path,
// for messages.
std::string EnterGameDirectory(const Invocation& invocation);

// The directory of the game file's full path (EnterGameDirectory's), with
// its separator.
std::string DirectoryOf(const std::string& gameFile);

// The core's failure (IoFailure, UnsuitableFile, FileBusy) in the
// program's words, after the file's path.
[[noreturn]] void ThrowFileFailure(const std::string& path, const std::exception& failure);

// The words for the core's failure (UTF-8, with its full stop).
std::string FileFailureWords(const std::exception& failure);

// `text` between double quotes.
std::string Quoted(std::string_view text);

// Refuses an argument that is not UTF-8, naming where.
void RequireUtf8(std::string_view text, std::string_view where);

// Standard output, collected and written at the end, every write checked:
// a full disk or a closed output is a failure, never a silent success.
class Output {
  public:
    void Add(std::string_view text) { text_ += text; }
    // Writes, flushes and closes standard output; throws CommandFailure
    // (NothingWritten) when any of it fails.
    void Finish();

  private:
    std::string text_;
};

// The whole of a command's output: `text`, written as Output writes it;
// returns Done.
int PrintAll(std::string_view text);

// Writes UTF-8 text to standard error, as far as it can.
void PrintError(std::string_view text);

// Warnings of a run: each a sentence without the program's name, printed
// on standard error unless --quiet, and listed in the JSON either way.
using Warnings = std::vector<std::string>;

// Prints `warnings`, one line each after "kelvra-welcome: ".
void PrintWarnings(const Warnings& warnings);

// "linha N", as every message names a line.
std::string LineLabel(std::size_t number);

// Adds the warnings of what the players will see of stored line `number`'s
// bytes, whatever was typed: a 0x00 that ends the message, a 0x0A that
// breaks the line, each colour code, and (with `undrawnByte`) a 0xFF, which
// ezquake does not draw.
void WarnOfTheGame(std::string_view bytes, std::size_t number, Warnings& warnings,
                   bool undrawnByte = true);

// Adds a warning, for laid-out slot `number`, when the codes a client reads
// in it (colour codes: their bytes take columns, and no cell) make it
// stand off the centre of the line as that client draws it, by how many
// cells, with the option that centres it as drawn.
void WarnOffCentre(std::string_view slot, std::size_t number, Warnings& warnings);

// Adds a warning for each native game library in the current directory
// (qwprogs.so, .dll, .qvm): a server set to run one never reads
// qwprogs.dat.
void WarnOfNativeGameLibraries(Warnings& warnings);

// The client a --client or --centre-as value names, in any case, as the
// README and the players write FTE; none for another name.
std::optional<GameClient> GameClientNamed(const std::string& name);

// The client `option` (--client, --centre-as) names, none when it is not
// given; a name of no client is refused in words, with `command`'s help.
std::optional<GameClient> ClientGiven(const ParsedOptions& parsed, const CommandOption& option,
                                      std::string_view command);

// What --picture asks for: the file ("-": standard output), the client,
// the scale and the game data (empty: looked for from the game directory).
struct PictureAsked {
    std::string file;
    GameClient client;
    int scale;
    std::string gameData;
};

// --picture and its companions, checked before anything is read: a scale
// of 1 to 8, "-" neither with --json nor onto a terminal; none without
// --picture (its companions are then refused, --client unless `clientAlone`
// takes it).
std::optional<PictureAsked> PictureAskedIn(const ParsedOptions& parsed, std::string_view command,
                                           bool json, bool clientAlone = false);

// Draws `slots` as the players will see them and writes the picture to its
// file (not standard output: `standardOutput` gets its bytes), the font's
// warnings added to `warnings`: the JSON's "picture" object. A failed write
// ends with `failureStatus`, in words that name the picture's file.
nlohmann::json WritePicture(const PictureAsked& asked, std::span<const std::string> slots,
                            const std::string& gameFile, Warnings& warnings, int failureStatus,
                            std::string& standardOutput);

// Whether to colour standard output: a terminal, and neither NO_COLOR nor
// TERM=dumb.
bool ColourOnStandardOutput();

// The terminal that standard output goes to, as the game view draws for it:
// 256 colours where TERM or COLORTERM says so (xterm and its kin; a Windows
// console), eight otherwise; more than ASCII where the locale's character
// set is UTF-8 (always on Windows, which writes characters to a console and
// UTF-8 elsewhere); without colours, the marks that tell bronze and gold
// from white.
ViewTerminal TerminalOfStandardOutput();

// Puts the game file's path into a JSON object: "file", and for a path
// that is no UTF-8 (which "file" then shows with U+FFFD), "file_hex", its
// bytes whole.
void AddFileTo(nlohmann::json& object, std::string_view path);

// A JSON object as printed, indented by two, with a line break after it;
// each byte that is no UTF-8 in a string comes out as U+FFFD, so that it
// never throws.
std::string JsonDocument(const nlohmann::json& object);

// The whole program over its arguments (UTF-8, without the program's
// name): its exit status, every failure told on standard error (and with
// --json, as one JSON object on standard output).
int RunProgram(const std::vector<std::string>& arguments) noexcept;
// The same, with the game file's steps through `calls`.
int RunProgram(const std::vector<std::string>& arguments, SystemCalls& calls) noexcept;

int Show(const Invocation& invocation);
int Set(const Invocation& invocation);

std::span<const CommandOption> ShowOptions();
std::span<const CommandOption> SetOptions();
// Each command's options, the one table its parsing, its help and the bash
// completion's words are checked against; "" for the program's own, before
// a command.
std::span<const CommandOption> OptionsOf(std::string_view command);

// Whether the argument `current`, after the arguments `before`, is the value
// of an option whose value is a path, as getopt would read them (an option's
// name or a start of it, "--name=value", "-Cvalue", "-C value", letters
// grouped): on Windows, its last backslash before a closing quote is the
// path's (SplitWindowsCommandLine).
bool ValueIsAPath(std::span<const std::string> before, std::string_view current);

// The arguments of a whole Windows command line, in UTF-8, after the
// program's name: split as the C runtime splits them, but for the last
// backslash of the paths ValueIsAPath names.
std::vector<std::string> ArgumentsOfWindowsCommandLine(std::u16string_view line);
// The names --backup and VERSION_CONTROL take, as cp's.
std::vector<std::string_view> BackupControlNames();

}  // namespace kelvra::welcome
