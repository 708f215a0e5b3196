// What the commands of kelvra-welcome share: how they end, how they read
// their options, and how they tell the user what happened.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvra::welcome {

inline constexpr std::string_view ProgramName = "kelvra-welcome";

// The exit statuses.
inline constexpr int Done = 0;          // changed or not
inline constexpr int FileUnusable = 1;  // the game file, its directory, the output
inline constexpr int WrongUsage = 2;    // nothing was touched

// Ends a command with `status` and, on standard error, "kelvra-welcome: "
// and the message (UTF-8).
class CommandFailure : public std::runtime_error {
  public:
    CommandFailure(int status, const std::string& message)
        : std::runtime_error(message), status_(status) {}
    int status() const noexcept { return status_; }

  private:
    int status_;
};

// What a command is run with: its arguments after its name, and the -C
// directory given before the command, if any.
struct Invocation {
    std::vector<std::string> arguments;
    std::string directory;
    bool directoryGiven = false;
};

// One option of a command, for getopt_long: `shortName` 0 when it has none;
// ids from FirstOptionId up, clear of every short name.
struct CommandOption {
    const char* longName;
    char shortName;
    bool takesValue;
    int id;
};

inline constexpr int FirstOptionId = 256;
// Every command takes these two.
inline constexpr CommandOption DirectoryOption{"directory", 'C', true, FirstOptionId};
inline constexpr CommandOption HelpOption{"help", 'h', false, FirstOptionId + 1};
inline constexpr int FirstCommandOptionId = FirstOptionId + 2;

// The options of one command line, as given.
struct ParsedOptions {
    // Each option's id and value (empty for a flag), in the order given.
    std::vector<std::pair<int, std::string>> given;
    // The index of the first argument that is no option.
    std::size_t first = 0;

    bool Has(const CommandOption& option) const;
    // The value given last.
    std::optional<std::string> Value(const CommandOption& option) const;
};

// Parses `arguments` (after the command's name) up to the first that is no
// option; `--` ends the options. Throws CommandFailure (WrongUsage) in the
// project's words for an unknown option or a missing value; `dashedLines`
// adds the hint for a line that begins with a dash.
ParsedOptions ParseOptions(std::string_view command, std::span<const std::string> arguments,
                           std::span<const CommandOption> options, bool dashedLines);

// Takes the -C directories of `parsed`: one in all, before the command or
// after it.
void TakeDirectory(Invocation& invocation, const ParsedOptions& parsed);

// Makes the directory current (the current one when none was given), so
// that the core finds its "qwprogs.dat" there; returns the file's full path,
// for messages.
std::string EnterGameDirectory(const Invocation& invocation);

// The core's failure (IoFailure, UnsuitableFile) as the window words it,
// after the file's path.
[[noreturn]] void ThrowFileFailure(const std::string& path, const std::exception& failure);

// `text` between double quotes.
std::string Quoted(std::string_view text);

// Refuses an argument that is not UTF-8, naming where.
void RequireUtf8(std::string_view text, const std::string& where);

// Standard output, collected and written at the end, every write checked:
// a full disk or a closed output is a failure, never a silent success.
class Output {
  public:
    void Add(std::string_view text) { text_ += text; }
    // Writes, flushes and closes standard output; throws CommandFailure
    // (FileUnusable) when any of it fails.
    void Finish();

  private:
    std::string text_;
};

// The whole of a command's output: `text`, written as Output writes it;
// returns Done.
int PrintAll(std::string_view text);

// Writes UTF-8 text to standard error, as far as it can.
void PrintError(std::string_view text);

// Whether to colour standard output: a terminal, and neither NO_COLOR nor
// TERM=dumb.
bool ColourOnStandardOutput();

// The whole program over its arguments (UTF-8, without the program's
// name): its exit status, every failure told on standard error.
int RunProgram(const std::vector<std::string>& arguments) noexcept;

int Show(const Invocation& invocation);
int Set(const Invocation& invocation);

}  // namespace kelvra::welcome
