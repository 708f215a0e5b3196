#include "Command.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "IoFailure.h"
#include "SideFiles.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

std::string SeeHelp(std::string_view command) {
    return "\nVeja \"" + std::string(ProgramName) + (command.empty() ? "" : " ") +
           std::string(command) + " --help\".";
}

// Options look like "-x" or "--word[=value]"; anything else that begins
// with a dash ("-=[ Kelvra ]=-", "--- regras ---") is a line.
bool LooksLikeALine(const std::string& written) {
    if (written.starts_with("--")) {
        const std::string name = written.substr(2, written.find('=') - 2);
        return name.empty() ||
               !std::all_of(name.begin(), name.end(),
                            [](char c) {
                                return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
                            }) ||
               name.front() == '-';
    }
    return written.size() < 2 || !std::isalnum(static_cast<unsigned char>(written[1]));
}

}  // namespace

bool ParsedOptions::Has(const CommandOption& option) const {
    return std::any_of(given.begin(), given.end(),
                       [&option](const auto& taken) { return taken.first == option.id; });
}

std::optional<std::string> ParsedOptions::Value(const CommandOption& option) const {
    const auto last = std::find_if(given.rbegin(), given.rend(), [&option](const auto& taken) {
        return taken.first == option.id;
    });
    if (last == given.rend()) {
        return std::nullopt;
    }
    return last->second;
}

ParsedOptions ParseOptions(std::string_view command, std::span<const std::string> arguments,
                           std::span<const CommandOption> options, bool dashedLines) {
    // getopt_long wants a program name first and writable strings.
    std::vector<std::string> copies(arguments.begin(), arguments.end());
    std::vector<char*> argv{const_cast<char*>(ProgramName.data())};
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // "+": the first argument that is no option ends them; ":": a missing
    // value is told apart from an unknown option.
    std::string shortOptions = "+:";
    std::vector<option> longOptions;
    for (const CommandOption& known : options) {
        if (known.shortName != 0) {
            shortOptions += known.shortName;
            if (known.takesValue) {
                shortOptions += ':';
            }
        }
        longOptions.push_back({known.longName, known.takesValue ? required_argument : no_argument,
                               nullptr, known.id});
    }
    longOptions.push_back({nullptr, 0, nullptr, 0});

    ParsedOptions parsed;
    const int argc = static_cast<int>(argv.size() - 1);
    opterr = 0;
    optind = 0;  // a fresh scan, as each command parses its own
    for (;;) {
        // The argument this call looks at: getopt stays on it while it
        // takes a cluster of short options ("-vq") apart.
        const auto current = static_cast<std::size_t>(std::max(optind, 1));
        int index = -1;
        const int got =
            getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &index);
        if (got == -1) {
            break;
        }
        const std::string written =
            current < argv.size() && argv[current] != nullptr ? argv[current] : std::string();
        // The option as written; a short one's letter alone with its dash
        // (it may be bundled with others).
        const std::string option = written.starts_with("--") || optopt == 0
                                       ? written
                                       : std::string{'-', static_cast<char>(optopt)};
        if (got == '?') {
            std::string message = UnknownOptionWords(option);
            if (dashedLines && LooksLikeALine(written)) {
                message += "\nUma linha que começa com \"-\" vai depois de \" -- \": " +
                           std::string(ProgramName) + " " + std::string(command) + " -- " +
                           Quoted(written);
            }
            throw CommandFailure(WrongUsage, message + SeeHelp(command));
        }
        if (got == ':') {
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on
            // a literal + std::string here.
            std::string message = "A opção '";
            message += option;
            message += "' precisa de um valor.";
            throw CommandFailure(WrongUsage, message + SeeHelp(command));
        }
        // A long option comes as its id, a short one as its letter.
        const auto known = std::find_if(options.begin(), options.end(), [got](const auto& option) {
            return option.id == got || option.shortName == got;
        });
        parsed.given.emplace_back(known->id, optarg != nullptr ? optarg : "");
    }
    parsed.first = static_cast<std::size_t>(optind - 1);
    return parsed;
}

std::string Quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // a literal + std::string here.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

void TakeDirectory(Invocation& invocation, const ParsedOptions& parsed) {
    for (const auto& [id, value] : parsed.given) {
        if (id != DirectoryOption.id) {
            continue;
        }
        if (invocation.directoryGiven) {
            throw CommandFailure(WrongUsage, "-C foi dado mais de uma vez; dê um só diretório.");
        }
        RequireUtf8(value, "-C");
        invocation.directory = value;
        invocation.directoryGiven = true;
    }
}

std::string EnterGameDirectory(const Invocation& invocation) {
    const std::string& given = invocation.directoryGiven ? invocation.directory : ".";
    try {
        return PathInDirectory(EnterDirectory(given), GameLogicFileName);
    } catch (const PathFailure& failure) {
        if (failure.problem() == PathProblem::Empty) {
            throw CommandFailure(
                WrongUsage,
                "-C \"\": " + std::string(DirectoryProblemWords(failure.problem())) + ".");
        }
        std::string why(DirectoryProblemWords(failure.problem()));
        if (failure.problem() == PathProblem::Other) {
            why += " (" + std::string(failure.what()) + ")";
        }
        throw CommandFailure(FileUnusable, given + ": " + why + ".");
    }
}

void ThrowFileFailure(const std::string& path, const std::exception& failure) {
    throw CommandFailure(FileUnusable, path + ": " + FailureText(failure.what()));
}

void RequireUtf8(std::string_view text, const std::string& where) {
    if (const auto bad = FirstNonUtf8Byte(text)) {
        throw CommandFailure(WrongUsage,
                             where + ", byte " + std::to_string(*bad + 1) + ": não é texto UTF-8.");
    }
}

void Output::Finish() {
    try {
        WriteStandardOutput(text_);
        CloseStandardOutput();
    } catch (const PathFailure& failure) {
        const std::string why = failure.problem() == PathProblem::Full ? "disco cheio"
                                : failure.problem() == PathProblem::NotOpen
                                    ? "a saída padrão está fechada"
                                    : failure.what();
        throw CommandFailure(FileUnusable, "erro de escrita na saída padrão: " + why + ".");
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

bool ColourOnStandardOutput() {
    const char* noColour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    return StandardOutputTakesColour() && (noColour == nullptr || *noColour == '\0') &&
           (term == nullptr || std::strcmp(term, "dumb") != 0);
}

}  // namespace kelvra::welcome
