/*
 * Holds the work the commands have in common, from raw arguments to the last text printed.
 * ParseOptions turns arguments into a ParsedOptions, which later steps ask for help, the lock
 * wait, the directory and the picture. A step that cannot go on throws a CommandFailure with an
 * exit status, a kind and Portuguese words, while findings that stop nothing are added to a
 * Warnings list the caller passes in. PictureAskedIn has to run before EnterGameDirectory, since
 * it completes relative names from the directory the user started in. Output::Finish closes
 * standard output, so it comes last.
 */
#include "Command.h"

#include <getopt.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "GameData.h"
#include "GameView.h"
#include "IoFailure.h"
#include "Picture.h"
#include "Problems.h"
#include "SideFiles.h"
#include "Version.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

// How Windows programs are asked for help; taken everywhere, so that one
// command line means the same on every system.
constexpr std::string_view SlashHelp = "/?";
// getopt_long also returns '?' for an option it does not know, so "-?" is recognised by this
// letter in optopt and not by the return value.
constexpr char DashHelpLetter = '?';

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7F are where char is signed.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

// The option among `options` that `written` spells the Windows way, with a
// slash ("/dry-run", "/Backup=simple", "/n", "/C"), in any letter case, or
// abbreviated as getopt takes a long name ("/dry", "/back"): the start of
// one option's name alone.
const CommandOption* SlashedOption(const std::string& written,
                                   std::span<const CommandOption> options) {
    // A lone "/" names nothing and stays an ordinary operand.
    if (!written.starts_with('/') || written.size() < 2) {
        return nullptr;
    }
    // For "/Backup=simple" the '=' is at 7, so 6 letters from position 1 give "backup". Without
    // '=' the count is npos - 1, which substr cuts to the end of the text.
    const std::string name = Lowered(written.substr(1, written.find('=') - 1));
    const CommandOption* abbreviated = nullptr;
    bool ambiguous = false;
    for (const CommandOption& option : options) {
        // A full name or a short letter wins at once, even if it also begins another option's
        // name. The letter is lowered on both sides, so "/c" and "/C" both find an option whose
        // short name is 'C'.
        if (name == option.longName ||
            (name.size() == 1 && option.shortName != 0 &&
             name[0] == std::tolower(static_cast<unsigned char>(option.shortName)))) {
            return &option;
        }
        // A single letter is tried as a short name only; abbreviations need at least two. A second
        // option with the same start makes the text ambiguous.
        if (name.size() > 1 && std::string_view(option.longName).starts_with(name)) {
            ambiguous = ambiguous || abbreviated != nullptr;
            abbreviated = &option;
        }
    }
    // An ambiguous start gives null just as an unknown name does, and ParseOptions then keeps the
    // argument as an operand.
    return ambiguous ? nullptr : abbreviated;
}

}  // namespace

// Unexpected leaves the switch by break, so it shares the final return with a value that matches
// no enumerator. Without a default label, a compiler can warn when a new kind is not handled here.
std::string_view KindName(FailureKind kind) noexcept {
    switch (kind) {
        case FailureKind::Usage:
            return "usage";
        case FailureKind::Source:
            return "source";
        case FailureKind::Directory:
            return "directory";
        case FailureKind::File:
            return "file";
        case FailureKind::Busy:
            return "busy";
        case FailureKind::Output:
            return "output";
        case FailureKind::Moved:
            return "moved";
        case FailureKind::Changed:
            return "changed";
        case FailureKind::Unexpected:
            break;
    }
    return "unexpected";
}

// Builds a new failure and leaves this one as it was. The constructor takes only status, kind,
// words and path, so the backup's name and the warnings gathered so far are copied over
// afterwards; a new field of the class must be carried here too.
CommandFailure CommandFailure::WithBackup(const std::string& backup) const {
    CommandFailure named(status_, kind_,
                         std::string(what()) +
                             " A cópia de segurança feita antes de gravar está "
                             "em " +
                             backup + ".",
                         path_);
    named.backup_ = backup;
    named.warnings_ = warnings_;
    return named;
}

std::string OptionLines(std::span<const OptionHelp> lines) {
    constexpr std::size_t WordsColumn = 24;
    std::string help;
    for (const OptionHelp& line : lines) {
        // An option with no words is left out of the help, though it can still be parsed.
        if (line.words.empty()) {
            continue;
        }
        const CommandOption& option = line.option;
        std::string named = "  ";
        if (option.shortName != 0) {
            named += std::string("-") + option.shortName + ", ";
        }
        named += std::string("--") + option.longName;
        // The brackets enclose the "=" because getopt_long takes an optional value of a long
        // option only when attached, as in --name=value; a separate argument would not be read as
        // its value.
        if (option.value == CommandOption::Value::Optional) {
            named += "[=" + std::string(line.value) + "]";
        } else if (option.value == CommandOption::Value::Required) {
            named += " " + std::string(line.value);
        }
        // The words start at column 24, or two spaces after a longer name: a 15-character name is
        // padded to 24, a 23-character one to 25, which pushes its words one column right.
        named.resize(std::max(named.size() + 2, WordsColumn), ' ');
        help += named;
        // Splits the words at '\n' and indents each line after the first to the words' column. For
        // "a\nb" the starts are 0, 2 and then 4, which is past the size of 3 and ends the loop. A
        // final '\n' would give one more line of spaces alone.
        for (std::size_t start = 0; start <= line.words.size();) {
            const std::size_t end = std::min(line.words.find('\n', start), line.words.size());
            if (start > 0) {
                help += std::string(WordsColumn, ' ');
            }
            help += std::string(line.words.substr(start, end - start)) + "\n";
            start = end + 1;
        }
    }
    return help;
}

// The text opens with a line break, so callers append it straight after their last sentence. An
// empty command leaves out the space before it and points at the program's own help.
std::string SeeHelp(std::string_view command) {
    return "\nVeja \"" + std::string(ProgramName) + (command.empty() ? "" : " ") +
           std::string(command) + " --help\".";
}

// Compares ids, so the short and the long spelling of an option count as the same one.
bool ParsedOptions::Has(const CommandOption& option) const {
    return std::any_of(given.begin(), given.end(),
                       [&option](const auto& taken) { return taken.first == option.id; });
}

// Searches from the back, so the last of several uses wins. No value at all means the option was
// not given; an empty string means it was given without a value or with an empty one.
std::optional<std::string> ParsedOptions::Value(const CommandOption& option) const {
    const auto last = std::find_if(given.rbegin(), given.rend(), [&option](const auto& taken) {
        return taken.first == option.id;
    });
    if (last == given.rend()) {
        return std::nullopt;
    }
    return last->second;
}

// Scans the arguments with getopt_long and throws a CommandFailure for an unknown option, a
// missing value or an option written with a slash. The "-" or "+" at the head of shortOptions also
// keeps getopt from reordering argv, which the use of `current` as an index depends on. getopt
// keeps its position in global variables, so two scans must not run at the same time.
ParsedOptions ParseOptions(std::string_view command, std::span<const std::string> arguments,
                           std::span<const CommandOption> options, OptionPlace place,
                           bool dashedLines) {
    // getopt_long wants a program name first and writable strings.
    std::vector<std::string> copies(arguments.begin(), arguments.end());
    // argv points into the strings of `copies`, which must not grow or change once the pointers
    // are taken. The const_cast is only for the type: getopt skips the program's name and does not
    // write to it.
    std::vector<char*> argv{const_cast<char*>(ProgramName.data())};
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // "-": every argument that is no option comes back in its place, as
    // option 1, and only "--" ends the options; "+": the first argument
    // that is no option ends them. ":": a missing value is told apart from
    // an unknown option.
    std::string shortOptions = place == OptionPlace::Anywhere ? "-:" : "+:";
    std::vector<option> longOptions;
    for (const CommandOption& known : options) {
        if (known.shortName != 0) {
            // In getopt's notation a letter alone takes no value, "x:" requires one and "x::"
            // takes one only if it is attached, as in -xvalue.
            shortOptions += known.shortName;
            shortOptions += known.value == CommandOption::Value::Required   ? ":"
                            : known.value == CommandOption::Value::Optional ? "::"
                                                                            : "";
        }
        // The null flag pointer makes getopt_long return the option's id instead of storing it
        // somewhere.
        longOptions.push_back({known.longName,
                               known.value == CommandOption::Value::Required   ? required_argument
                               : known.value == CommandOption::Value::Optional ? optional_argument
                                                                               : no_argument,
                               nullptr, known.id});
    }
    // getopt_long finds the end of the table by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    ParsedOptions parsed;
    // The closing null pointer is not counted.
    const int argc = static_cast<int>(argv.size() - 1);
    // Keeps getopt from printing its own messages; the failures thrown below carry the words
    // instead.
    opterr = 0;
    optind = 0;  // a fresh scan, as each command parses its own
    bool doubleDash = false;
    for (;;) {
        // The argument this call looks at: getopt stays on it while it
        // takes a cluster of short options ("-vq") apart.
        const auto current = static_cast<std::size_t>(std::max(optind, 1));
        int index = -1;
        const int got =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &index);
        // Read after the call but at the index noted before it, since getopt may already have
        // moved on. At the end of the arguments argv[current] is null and this is empty.
        const std::string written =
            current < argv.size() && argv[current] != nullptr ? argv[current] : std::string();
        if (got == -1) {
            // getopt also returns -1 at the end of the arguments and, with OptionPlace::First, at
            // the first operand. Only a "--" that it consumed moves optind one past `current`; an
            // operand such as "set" leaves optind where it was.
            doubleDash = written == "--" && static_cast<std::size_t>(optind) == current + 1;
            break;
        }
        if (got == 1) {
            if (written == SlashHelp) {
                // Recorded as if --help had been written, so AnswerHelpOrVersion needs to know
                // nothing of the other spellings.
                parsed.given.emplace_back(HelpOption.id, "");
            } else if (const CommandOption* slashed = SlashedOption(written, options)) {
                // A Windows habit is never a line, nor silently an option.
                std::string message = Quoted(written) + " escreve a opção --" + slashed->longName +
                                      " como no Windows; aqui as opções começam com \"-\": use "
                                      "--" +
                                      slashed->longName;
                if (slashed->shortName != 0) {
                    message += std::string(" ou -") + slashed->shortName;
                }
                message += ".";
                if (dashedLines) {
                    message += " Para gravar " + Quoted(written) +
                               " como linha, ponha-a depois de \"--\".";
                }
                throw CommandFailure(WrongUsage, message + SeeHelp(command));
            } else {
                // Text with a slash that names no option, such as a path, is kept as an operand in
                // its place.
                parsed.operands.push_back(written);
            }
            continue;
        }
        // The option as written; a short one's letter alone with its dash
        // (it may be bundled with others), unless it is no ASCII letter,
        // whose first byte alone would be no text at all.
        const bool ascii = static_cast<unsigned char>(optopt) < 0x80;
        // From the cluster "-vqz" with an unknown z the message names "-z" alone. A long option is
        // shown whole, as optopt does not hold a letter of it.
        const std::string option = written.starts_with("--") || optopt == 0 || !ascii
                                       ? written
                                       : std::string{'-', static_cast<char>(optopt)};
        if (got == '?' && optopt == DashHelpLetter) {
            parsed.given.emplace_back(HelpOption.id, "");
            continue;
        }
        if (got == '?') {
            std::string message = UnknownOptionWords(option);
            // Whatever it looks like, an argument that spells no option may
            // be a line ("-10 pontos", "-Bem-vindo").
            if (dashedLines) {
                // The advice is given only for commands whose operands may be lines; elsewhere
                // "--" would not help the user.
                message += "\nUma linha que começa com \"-\" vai depois de \" -- \": " +
                           std::string(ProgramName) + " " + std::string(command) + " -- " +
                           Quoted(written);
            }
            throw CommandFailure(WrongUsage, message + SeeHelp(command));
        }
        // getopt returns ':' here, and not '?', because shortOptions has a ':' right after its
        // first character.
        if (got == ':') {
            std::string message = "A opção '";
            message += option;
            message += "' precisa de um valor.";
            throw CommandFailure(WrongUsage, message + SeeHelp(command));
        }
        // A long option comes as its id, a short one as its letter.
        const auto known = std::find_if(options.begin(), options.end(), [got](const auto& option) {
            // The search finds an entry because getopt returns only ids and letters taken from
            // `options` by now. This needs ids that differ from other options' letters and from 1,
            // '?' and ':', which were handled above.
            return option.id == got || option.shortName == got;
        });
        // A null optarg is stored as an empty string, so "--name" and "--name=" look the same to
        // Value when the value is optional.
        parsed.given.emplace_back(known->id, optarg != nullptr ? optarg : "");
    }
    // For the arguments a, --, b the scan stops with one operand and optind at 3. The count is
    // therefore 1, and the loop below appends b, giving the operands a and b with only the first
    // before the "--".
    parsed.beforeDoubleDash = parsed.operands.size();
    for (auto rest = static_cast<std::size_t>(optind); rest < argv.size() - 1; ++rest) {
        parsed.operands.emplace_back(argv[rest]);
    }
    if (place == OptionPlace::First && !doubleDash) {
        // The command's name and what follows it: all before any "--".
        parsed.beforeDoubleDash = parsed.operands.size();
        // With OptionPlace::First getopt stops at "/?" instead of returning it, so it is looked
        // for here, and only as the first operand. After a "--" it stays plain text.
        if (!parsed.operands.empty() && parsed.operands.front() == SlashHelp) {
            parsed.given.emplace_back(HelpOption.id, "");
        }
    }
    return parsed;
}

// Prints the answer and returns the exit status, or returns nothing when neither was asked for and
// the command should go on. Help comes first, so both options together print only the help.
std::optional<int> AnswerHelpOrVersion(const ParsedOptions& parsed, std::string_view help,
                                       bool json) {
    // With json the text becomes the one member of an object, under "help" or "version".
    const auto answer = [json](const char* name, std::string_view text) {
        return PrintAll(json ? JsonDocument({{name, text}}) : std::string(text));
    };
    if (parsed.Has(HelpOption)) {
        return answer("help", help);
    }
    if (parsed.Has(VersionOption)) {
        return answer("version", std::string(ProgramName) + " " + kelvra::Version + "\n");
    }
    return std::nullopt;
}

// Counts each option of the group once, however often it was given, so repeating a single one is
// allowed. Two or more are all named in the message, joined as "--a e --b".
void RefuseTogether(const ParsedOptions& parsed, std::string_view command,
                    std::span<const CommandOption> exclusive) {
    std::string named;
    std::size_t count = 0;
    for (const CommandOption& option : exclusive) {
        if (parsed.Has(option)) {
            named += (count++ == 0 ? "--" : " e --") + std::string(option.longName);
        }
    }
    if (count > 1) {
        throw CommandFailure(WrongUsage,
                             named + " não vão juntas; escolha uma." + SeeHelp(command));
    }
}

// Looks at the raw arguments and not at a ParsedOptions, so it can tell how to report a failure
// even when ParseOptions throws. What follows "--" is text and does not count.
bool AsksForJson(std::span<const std::string> arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--") {
            return false;
        }
        // As getopt takes it: "--json", or its start ("--jso"), which no
        // other option of a command begins with.
        if (argument.size() >= 3 && argument.starts_with("--") &&
            std::string_view("--json").starts_with(argument)) {
            return true;
        }
    }
    return false;
}

// The text goes in unchanged, with any quotes it holds, so the result is meant for reading and not
// for parsing back.
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

// Gives MessageLockWait when --wait is absent; otherwise the last --wait decides.
std::chrono::milliseconds LockWaitAsked(const ParsedOptions& parsed, std::string_view command) {
    const std::optional<std::string> given = parsed.Value(WaitOption);
    if (!given) {
        return MessageLockWait;
    }
    // A decimal comma too ("1,5"), as the waiting notice writes seconds.
    std::string written = *given;
    // Only the first comma is turned into a point. "1,5,0" becomes "1.5,0", where the number ends
    // before the second comma, and the check of `end` refuses it.
    if (const auto comma = written.find(','); comma != written.npos) {
        written[comma] = '.';
    }
    // from_chars ignores the locale and accepts neither leading spaces nor a plus sign. It does
    // read "nan" and "inf": !(seconds >= 0) catches the first, which a plain seconds < 0 would let
    // through, and the upper limit catches the second.
    double seconds = -1;
    const auto [end, error] =
        std::from_chars(written.data(), written.data() + written.size(), seconds);
    // A day at most: a wait beyond that is a mistake, not a wait.
    if (error != std::errc() || end != written.data() + written.size() || !(seconds >= 0) ||
        seconds > 86400) {
        throw CommandFailure(WrongUsage, "--wait " + *given +
                                             ": quantos segundos esperar (0 ou mais, até 86400)." +
                                             SeeHelp(command));
    }
    // Rounding up keeps a tiny wait from turning into none: 0.0001 s becomes 1 ms. The limit of
    // 86400 s gives 86400000 ms, well within the integer.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
}

// The whole notice is built now and kept inside the returned function, which refers to nothing
// local and may be called after this function has ended.
std::function<void()> SayWhenWaiting(std::chrono::milliseconds wait) {
    // Seconds as the user gave them, with a decimal comma: "5", "0,25".
    std::string seconds = std::to_string(wait.count() / 1000);
    // Adding 1000 keeps the leading zeros: 50 ms gives "1050", then "050", then "05", so the
    // notice says "0,05". The remainder is not zero here, so a digit is left after the trailing
    // zeros are erased.
    if (const auto part = wait.count() % 1000; part != 0) {
        std::string decimals = std::to_string(1000 + part).substr(1);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        seconds += "," + decimals;
    }
    return [text = std::string(ProgramName) + ": o " + std::string(GameLogicFileName) +
                   " está bloqueado por outro programa; esperando até " + seconds +
                   " s que ele termine.\n"] { PrintError(text); };
}

// Walks through all given options instead of asking Value, which would hide a repeated -C. The
// flag lives in the invocation, so a second -C is also refused when it comes from another
// ParsedOptions taken into the same invocation.
void TakeDirectory(Invocation& invocation, const ParsedOptions& parsed) {
    for (const auto& [id, value] : parsed.given) {
        if (id != DirectoryOption.id) {
            continue;
        }
        if (invocation.directoryGiven) {
            throw CommandFailure(WrongUsage, std::string("-C foi dado mais de uma vez; dê ") +
                                                 std::string(OneDirectory) + ".");
        }
        // Any name the system takes, as the current directory may have one:
        // the words show it with U+FFFD for each byte that is no UTF-8.
        invocation.directory = value;
        invocation.directoryGiven = true;
    }
}

// The path must end in GameLogicFileName, as only its length is cut off. "/srv/qw/qwprogs.dat"
// gives "/srv/qw/" with its slash, and the bare file name gives an empty string.
std::string DirectoryOf(const std::string& gameFile) {
    return gameFile.substr(0, gameFile.size() - std::string_view(GameLogicFileName).size());
}

std::string EnterGameDirectory(const Invocation& invocation) {
    // The two branches differ in type, so the conditional makes a temporary string, and the
    // reference keeps it alive until the function returns.
    const std::string& given = invocation.directoryGiven ? invocation.directory : ".";
    // Going to the wide form and back leaves valid UTF-8 for the message, while `given` keeps the
    // exact bytes for the system.
    const std::string shown = ToUtf8(FromUtf8(given));
    try {
        return PathInDirectory(EnterDirectory(given), GameLogicFileName);
    } catch (const PathFailure& failure) {
        // An empty name is a mistake in the command line and gets the usage status; the other
        // problems are reported as failures of the directory.
        if (failure.problem() == PathProblem::Empty) {
            throw CommandFailure(
                WrongUsage,
                "-C \"\": " + std::string(DirectoryProblemWords(failure.problem())) + ".");
        }
        std::string why(DirectoryProblemWords(failure.problem()));
        // The general problem says too little by itself, so the failure's own text is added.
        if (failure.problem() == PathProblem::Other) {
            why += " (" + std::string(failure.what()) + ")";
        }
        if (NotFound(failure.problem()) || failure.problem() == PathProblem::NotADirectory) {
            why += "; confira o caminho dado com -C, " + std::string(TheGameDirectory) +
                   " onde está o qwprogs.dat";
        }
        throw CommandFailure(NothingWritten, FailureKind::Directory, shown + ": " + why + ".");
    }
}

// Tries the most specific wording first. An IoFailure that has an English text, needs no added
// words and is not a missing file falls through to the last line, as does an exception of another
// type.
std::string FileFailureWords(const std::exception& failure) {
    // The English text where the failure has one, else its words.
    if (const auto* io = dynamic_cast<const IoFailure*>(&failure); io != nullptr) {
        const PathProblem problem = io->problem();
        if (EnglishText(problem).empty()) {
            return ErrorWords(problem, io->code()) + ".";
        }
        if (EnglishNeedsWords(problem)) {
            return std::string(io->what()) + ": " + std::string(ProblemWords(problem)) + ".";
        }
        if (NotFound(problem)) {
            return FailureText(io->what()) + " Confira " + std::string(TheGameDirectory) +
                   std::string(GivenOrCurrent) + ".";
        }
    }
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr) {
        return std::string(ProblemWords(PathProblem::NoMemory)) + " para ler o arquivo.";
    }
    return FailureText(failure.what());
}

// Ends in a throw on both paths, so code after a call does not run. The name is checked relative
// to the current directory, which therefore has to be the game's by then.
void ThrowFileFailure(const std::string& path, const std::exception& failure) {
    // A directory by the file's name is refused, or read as holding no
    // message, by each system in its own way: said the same on every one.
    if (dynamic_cast<const FileBusy*>(&failure) == nullptr &&
        !DirectoryProblem(GameLogicFileName)) {
        // DirectoryProblem finding nothing wrong means that the name belongs to a directory. A
        // FileBusy skips this check and keeps its own kind.
        throw CommandFailure(NothingWritten, FailureKind::File,
                             path + ": " + std::string(ProblemWords(PathProblem::IsADirectory)) +
                                 ", não o arquivo do jogo.",
                             path);
    }
    const bool busy = dynamic_cast<const FileBusy*>(&failure) != nullptr;
    throw CommandFailure(NothingWritten, busy ? FailureKind::Busy : FailureKind::File,
                         path + ": " + FileFailureWords(failure), path);
}

void AddFileTo(nlohmann::json& object, std::string_view path) {
    object["file"] = path;
    // JsonDocument replaces bytes that are no UTF-8, so such a path could not be recovered from
    // "file". The hex form, two digits a byte (0xE9 gives "e9"), is added only then.
    if (FirstNonUtf8Byte(path)) {
        constexpr std::string_view Digits = "0123456789abcdef";
        std::string hex;
        for (const char byte : path) {
            // Without the cast a byte above 0x7F could be negative and index outside the digits.
            hex += Digits[static_cast<unsigned char>(byte) >> 4];
            hex += Digits[static_cast<unsigned char>(byte) & 0xF];
        }
        object["file_hex"] = hex;
    }
}

// Indents by two spaces and writes non-ASCII letters as they are. The replace handler puts U+FFFD
// where a string is not valid UTF-8; the library's default would throw instead.
std::string JsonDocument(const nlohmann::json& object) {
    return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void RequireUtf8(std::string_view text, std::string_view where) {
    if (const auto bad = FirstNonUtf8Byte(text)) {
        // The offset counts from 0 and the message from 1, so a bad first byte is reported as byte
        // 1.
        throw CommandFailure(WrongUsage, std::string(where) + ", byte " + std::to_string(*bad + 1) +
                                             ": não é texto UTF-8.");
    }
}

// Closing belongs to the check, since some systems report a failed write only then. Nothing can be
// printed to standard output afterwards, so a command gathers all its text in one Output.
void Output::Finish() {
    try {
        WriteStandardOutput(text_);
        CloseStandardOutput();
    } catch (const PathFailure& failure) {
        const std::string_view why = failure.problem() == PathProblem::NotOpen
                                         ? "a saída padrão está fechada"
                                         : failure.what();
        throw CommandFailure(NothingWritten, FailureKind::Output,
                             "erro de escrita na saída padrão: " + std::string(why) + ".");
    }
}

int PrintAll(std::string_view text) {
    Output output;
    output.Add(text);
    output.Finish();
    return Done;
}

void PrintError(std::string_view text) {
    WriteStandardError(text);
}

// Joins the warnings into one text, each line headed by the program's name, and hands it over in a
// single call.
void PrintWarnings(const Warnings& warnings) {
    std::string text;
    for (const std::string& warning : warnings) {
        text += std::string(ProgramName) + ": " + warning + "\n";
    }
    PrintError(text);
}

std::string LineLabel(std::size_t number) {
    return "linha " + std::to_string(number);
}

// Adds a warning for each thing in a line that the game shows differently from what was written;
// it changes and refuses nothing. A caller turns off the one about UndrawnByte with `undrawnByte`.
void WarnOfTheGame(std::string_view bytes, std::size_t number, Warnings& warnings,
                   bool undrawnByte) {
    if (const std::size_t end = bytes.find('\0'); end != bytes.npos) {
        warnings.push_back(LineLabel(number) +
                           ": o byte 0x00 termina o texto no jogo: o resto desta linha e as "
                           "linhas abaixo dela não aparecem.");
        // What follows the zero byte is not shown, so the checks below look only at the part
        // before it and do not warn of codes the player cannot see.
        bytes = bytes.substr(0, end);
    }
    if (bytes.find('\n') != bytes.npos) {
        warnings.push_back(LineLabel(number) +
                           ": o byte 0x0A (\\n) quebra a linha no jogo: o texto depois dele "
                           "aparece numa linha nova, e a mensagem fica com mais linhas.");
    }
    if (undrawnByte && bytes.find(static_cast<char>(UndrawnByte)) != bytes.npos) {
        warnings.push_back(LineLabel(number) + ": " + ToUtf8(GameViewText(u'ÿ')) + ".");
    }
    // The code's own bytes are ASCII: each byte stands for itself here.
    const std::u16string text(bytes.begin(), bytes.end());
    // `text` has one unit for each byte, so positions found in `bytes` are valid in it too.
    for (const ColourCode& code : FindColourCodes(bytes)) {
        warnings.push_back(LineLabel(number) + ": " + ToUtf8(ColourCodeText(text, code)) + ".");
    }
}

// Compares the spaces in front of a line with those that would centre it once its colour codes are
// taken as codes and not as text. Lines without codes are left alone.
void WarnOffCentre(std::string_view slot, std::size_t number, Warnings& warnings) {
    const std::size_t first = slot.find_first_not_of(' ');
    // The length 2 is needed because a plain literal would end at its zero byte. A line of spaces
    // alone has nothing to centre, and a zero or a line break means that the slot is not shown as
    // one line.
    if (first == slot.npos || slot.find_first_of(std::string_view("\0\n", 2)) != slot.npos) {
        return;
    }
    const std::string_view text = slot.substr(0, slot.find_last_not_of(' ') + 1).substr(first);
    const std::vector<ColourCode> codes = FindColourCodes(text);
    if (codes.empty()) {
        return;
    }
    // The client whose codes they are: ezquake's, else FTE's alone.
    const bool ezquake = std::any_of(codes.begin(), codes.end(),
                                     [](const ColourCode& code) { return code.ezquake; });
    const GameClient client = ezquake ? GameClient::Ezquake : GameClient::Fte;
    const std::size_t cells = CellsShown(text, client);
    // Were the width 40, 10 shown cells would want (40 - 10) / 2 = 15 spaces. The min keeps the
    // unsigned subtraction from wrapping when the text is wider than the line.
    const std::size_t centred = (MessageLineWidth - std::min(cells, MessageLineWidth)) / 2;
    if (centred == first) {
        return;
    }
    // Subtracts the smaller from the larger, as both are unsigned. With 15 wanted and 12 present
    // the line lies 3 cells to the left of the centre.
    const std::size_t off = centred > first ? centred - first : first - centred;
    const std::string name = ezquake ? "ezquake" : "fte";
    warnings.push_back(LineLabel(number) + ": com os códigos, no " +
                       (ezquake ? name : std::string("FTE")) + " a linha fica " +
                       std::to_string(off) + (off == 1 ? " célula " : " células ") +
                       (centred > first ? "à esquerda" : "à direita") +
                       " do centro; \"set --centre-as " + name + "\" a centra como ele a desenha.");
}

// Looks in the current directory, so it has to run after EnterGameDirectory. Each library found
// gets its own warning.
void WarnOfNativeGameLibraries(Warnings& warnings) {
    for (const char* name : {"qwprogs.so", "qwprogs.dll", "qwprogs.qvm"}) {
        if (NameInCurrentDirectory(name)) {
            warnings.push_back(Quoted(name) + " está ao lado de " + std::string(GameLogicFileName) +
                               ": um servidor que roda a biblioteca nativa do jogo (sv_progtype "
                               "no mvdsv) nunca lê " +
                               std::string(GameLogicFileName) + ", nem a mensagem gravada nele.");
        }
    }
}

// An empty NO_COLOR counts as unset. A missing TERM does not forbid colour by itself; only "dumb"
// does.
bool ColourOnStandardOutput() {
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return StandardOutputTakesColour() && (noColour == nullptr || *noColour == '\0') &&
           (term == nullptr || std::strcmp(term, "dumb") != 0);
}

namespace {

// Overloads the string_view version above. Calls below that pass a std::string take this one, as
// it needs no conversion.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char unit) { return static_cast<char>(std::tolower(unit)); });
    return text;
}

#ifndef _WIN32
// Makes an unset variable and an empty one look the same, which the callers rely on.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}
#endif

bool LocaleIsUtf8() {
#ifdef _WIN32
    return true;
#else
    // The locale's character set as the C library takes it: the first of
    // these that is set names the locale.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        // The first variable that is not empty decides alone: with LC_ALL=C the answer is no even
        // if LANG is pt_BR.UTF-8.
        if (const std::string value = Lowered(Environment(name)); !value.empty()) {
            return value.find("utf-8") != std::string::npos ||
                   value.find("utf8") != std::string::npos;
        }
    }
    // With none of them set the C locale applies, which promises no UTF-8.
    return false;
#endif
}

bool Has256Colours() {
#ifdef _WIN32
    return true;
#else
    // Any value in COLORTERM is enough, and so is a terminal name that starts with "xterm", even
    // without "256color" in it.
    const std::string term = Environment("TERM");
    return !Environment("COLORTERM").empty() || term.find("256color") != std::string::npos ||
           term.starts_with("xterm");
#endif
}

}  // namespace

// Checks the picture's options before any work is done and returns nothing when no picture is
// wanted. With `clientAlone` the client option is allowed without --picture, for a command that
// has another use for it.
std::optional<PictureAsked> PictureAskedIn(const ParsedOptions& parsed, std::string_view command,
                                           bool json, bool clientAlone) {
    const std::optional<std::string> file = parsed.Value(PictureOption);
    if (!file) {
        for (const CommandOption& companion : {ScaleOption, GameDataOption, ClientOption}) {
            if (parsed.Has(companion) && !(clientAlone && companion.id == ClientOption.id)) {
                throw CommandFailure(WrongUsage, "--" + std::string(companion.longName) +
                                                     " vale só com --picture." + SeeHelp(command));
            }
        }
        return std::nullopt;
    }
    if (file->empty()) {
        throw CommandFailure(WrongUsage,
                             "--picture precisa do nome de um arquivo PNG (ou \"-\", a "
                             "saída padrão)." +
                                 SeeHelp(command));
    }
    if (*file == "-" && json) {
        throw CommandFailure(WrongUsage,
                             "--picture - e --json escreveriam ambos na saída padrão; dê um "
                             "nome de arquivo à imagem." +
                                 SeeHelp(command));
    }
    // Checked before the message is touched, so a refusal here leaves no work half done.
    if (*file == "-" && StandardOutputIsTerminal()) {
        throw CommandFailure(WrongUsage,
                             "--picture -: a saída padrão é um terminal, que não mostra um PNG; "
                             "dê um nome de arquivo ou redirecione a saída (> mensagem.png).");
    }
    PictureAsked asked{*file, GameClient::Ezquake, UsualScale,
                       parsed.Value(GameDataOption).value_or("")};
    // The names are the user's, from where the command was given: -C's
    // directory is entered later.
    for (std::string* path : {&asked.file, &asked.gameData}) {
        // "-" stands for standard output and must not become a file's path; an empty game data
        // name must stay empty for the check near the end.
        if (*path == "-" || path->empty()) {
            continue;
        }
        try {
            *path = AbsolutePath(*path);
        } catch (const PathFailure& failure) {
            // The assignment did not happen if AbsolutePath threw, so the message still shows the
            // name as the user wrote it.
            throw CommandFailure(NothingWritten, FailureKind::Directory,
                                 *path + ": o caminho não pôde ser completado (" +
                                     std::string(ProblemWords(failure.problem())) + ").");
        }
    }
    if (const auto client = ClientGiven(parsed, ClientOption, command)) {
        asked.client = *client;
    }
    if (const auto scale = parsed.Value(ScaleOption)) {
        int value = 0;
        const auto [end, error] =
            std::from_chars(scale->data(), scale->data() + scale->size(), value);
        // The whole text has to be the number, so "2x" and "2.5" are refused. A number too large
        // for an int comes back as an error and is refused too.
        if (error != std::errc() || end != scale->data() + scale->size() || value < SmallestScale ||
            value > LargestScale) {
            throw CommandFailure(WrongUsage,
                                 "--scale=" + *scale + ": a escala é um número inteiro de " +
                                     std::to_string(SmallestScale) + " a " +
                                     std::to_string(LargestScale) + "." + SeeHelp(command));
        }
        asked.scale = value;
    }
    // An empty name is also what stands for an absent option, so Has is needed to tell the two
    // apart.
    if (parsed.Has(GameDataOption) && asked.gameData.empty()) {
        throw CommandFailure(WrongUsage,
                             "--game-data precisa de um nome: um pak, um gfx.wad ou onde eles "
                             "estão." +
                                 SeeHelp(command));
    }
    return asked;
}

// Draws the slots as a PNG and returns the JSON description of it. For "-" the bytes are only put
// into `standardOutput`, and the caller has to print them. `failureStatus` is the exit status to
// use if the file cannot be written.
nlohmann::json WritePicture(const PictureAsked& asked, std::span<const std::string> slots,
                            const std::string& gameFile, Warnings& warnings, int failureStatus,
                            std::string& standardOutput) {
    const std::string directory = DirectoryOf(gameFile);
    // DirectoryOf gives an empty string for a bare file name, which here means the current
    // directory.
    const FoundFont found =
        FindConsoleFont(directory.empty() ? std::string(".") : directory, asked.gameData);
    for (const std::string& warning : found.warnings) {
        warnings.push_back(warning);
    }
    const std::string png = EncodePng(DrawMessage(slots, found.font, asked.client, asked.scale));
    if (asked.file == "-") {
        standardOutput = png;
    } else {
        try {
            WriteWholeFile(asked.file, png, GameLogicFileName);
        } catch (const PathFailure& failure) {
            std::string why(ProblemWords(failure.problem()));
            // Some problems have no words of their own, so the system's error number is given
            // instead.
            if (why.empty()) {
                why = "erro " + std::to_string(failure.error()) + " do sistema";
            }
            // The status tells whether the message was already stored, and the extra sentence
            // keeps the user from thinking that the whole command failed.
            throw CommandFailure(
                failureStatus, FailureKind::Output,
                asked.file + ": a imagem não foi gravada: " + why + "." +
                    (failureStatus == WrittenThenFailed ? " A mensagem já estava gravada." : ""));
        }
    }
    return {
        {"file", asked.file},
        {"font", found.glyphsFrom.empty() ? nlohmann::json() : nlohmann::json(found.glyphsFrom)},
        {"client", asked.client == GameClient::Fte ? "fte" : "ezquake"},
        {"scale", asked.scale}};
}

// Takes the option as a parameter, so that more than one option can name a client and the message
// shows the one used. An absent option gives nothing; an unknown name throws.
std::optional<GameClient> ClientGiven(const ParsedOptions& parsed, const CommandOption& option,
                                      std::string_view command) {
    const std::optional<std::string> given = parsed.Value(option);
    if (!given) {
        return std::nullopt;
    }
    if (const auto client = GameClientNamed(*given)) {
        return client;
    }
    throw CommandFailure(WrongUsage, "--" + std::string(option.longName) + "=" + *given +
                                         ": o cliente é ezquake ou fte." + SeeHelp(command));
}

// Accepts the full names in any letter case, so "FTE" works, but no abbreviations.
std::optional<GameClient> GameClientNamed(const std::string& name) {
    const std::string lowered = Lowered(name);
    if (lowered == "ezquake") {
        return GameClient::Ezquake;
    }
    if (lowered == "fte") {
        return GameClient::Fte;
    }
    return std::nullopt;
}

ViewTerminal TerminalOfStandardOutput() {
    ViewTerminal terminal;
    terminal.unicode = LocaleIsUtf8();
    if (ColourOnStandardOutput()) {
        terminal.colours =
            Has256Colours() ? ViewTerminal::Colours::Palette256 : ViewTerminal::Colours::Basic;
    } else {
        // Marks are turned on only where colour is off, and only if the locale can show them; with
        // colour they keep their default.
        terminal.marks = terminal.unicode;
    }
    return terminal;
}

}  // namespace kelvra::welcome
