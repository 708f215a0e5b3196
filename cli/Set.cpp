// kelvra-welcome set: writes up to five lines, as the window would write the
// same five fields, and nothing when nothing would change.
#include <nlohmann/json.hpp>

#include <array>
#include <optional>

#include "Command.h"
#include "GameView.h"
#include "Help.h"
#include "SideFiles.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

constexpr CommandOption MiddleOption{"middle", 0, false, FirstCommandOptionId};
constexpr CommandOption FromOption{"from", 0, true, FirstCommandOptionId + 1};
constexpr CommandOption VerboseOption{"verbose", 'v', false, FirstCommandOptionId + 2};
constexpr CommandOption PlainOption{"plain", 0, false, FirstCommandOptionId + 3};
constexpr CommandOption QuietOption{"quiet", 'q', false, FirstCommandOptionId + 4};
constexpr CommandOption ClearOption{"clear", 0, false, FirstCommandOptionId + 5};
constexpr CommandOption DryRunOption{"dry-run", 'n', false, FirstCommandOptionId + 6};
constexpr CommandOption JsonOption{"json", 0, false, FirstCommandOptionId + 7};
constexpr CommandOption BackupOption{"backup", 0, false, FirstCommandOptionId + 8};
constexpr std::array Options = {DirectoryOption, HelpOption,  MiddleOption, FromOption,
                                VerboseOption,   PlainOption, QuietOption,  ClearOption,
                                DryRunOption,    JsonOption,  BackupOption};

// Five lines of 40 characters are a few hundred bytes; a source this much
// larger is no message (a device, an endless pipe).
constexpr std::size_t SourceLimit = 64 * 1024;

std::string LineLabel(std::size_t number) {
    return "linha " + std::to_string(number);
}

// The lines of a UTF-8 text: LF or CR LF line ends, one line break at the
// end ignored.
std::vector<std::string> LinesOfText(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        RequireUtf8(line, name + ": " + LineLabel(lines.size() + 1));
        lines.push_back(std::move(line));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
}

std::string SourceName(const std::string& name) {
    return name == "-" ? "entrada padrão" : name;
}

std::string ReadSource(const std::string& name) {
    try {
        return ReadTextSource(name, SourceLimit);
    } catch (const PathFailure& failure) {
        std::string why;
        switch (failure.problem()) {
            case PathProblem::TooLarge:
                why = "passa de " + std::to_string(SourceLimit / 1024) +
                      " KiB, grande demais para uma mensagem de cinco linhas";
                break;
            case PathProblem::Missing:
                why = "não existe";
                break;
            case PathProblem::IsADirectory:
                why = "é um diretório";
                break;
            case PathProblem::Denied:
                why = "sem permissão de leitura";
                break;
            case PathProblem::NotOpen:
                why = "não está aberto para leitura";
                break;
            default:
                why = std::string("não pode ser lido: ") + failure.what();
                break;
        }
        throw CommandFailure(WrongUsage, SourceName(name) + ": " + why + "; nada foi gravado.");
    }
}

// The first row for `count` lines with --middle, as the window's tip says:
// fewer than five lines go in the middle rows, so the text comes out centred.
std::size_t FirstMiddleRow(std::size_t count) {
    constexpr std::size_t FirstRow[] = {0, 2, 1, 1, 0, 0};
    return FirstRow[count];
}

// Whether `text` holds "\xNN", the way show prints a byte no line may hold.
bool HoldsByteEscape(std::u16string_view text) {
    const auto hex = [](char16_t unit) {
        return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') ||
               (unit >= u'A' && unit <= u'F');
    };
    for (std::size_t at = 0; at + 3 < text.size(); ++at) {
        if (text[at] == u'\\' && text[at + 1] == u'x' && hex(text[at + 2]) && hex(text[at + 3])) {
            return true;
        }
    }
    return false;
}

std::size_t CharacterCount(std::u16string_view text) {
    std::size_t count = 0;
    for (const char16_t unit : text) {
        count += unit < 0xDC00 || unit > 0xDFFF;  // a low surrogate ends a pair
    }
    return count;
}

// One line as it will be stored, or why not.
std::string StoredLine(const std::string& given, std::size_t number, const ParsedOptions& parsed,
                       std::string& warnings) {
    const std::u16string typed = FromUtf8(given);
    if (HoldsByteEscape(typed)) {
        throw CommandFailure(WrongUsage,
                             LineLabel(number) +
                                 ": \"\\xNN\" é como show mostra um byte que não é caractere, e "
                                 "esse byte não pode ser gravado numa linha.");
    }
    const std::u16string line = parsed.Has(PlainOption) ? PlainText(typed) : Composed(typed);
    const auto refused =
        parsed.Has(PlainOption) ? FindNonPlainCharacter(line) : FindRefusedCharacter(line);
    if (refused) {
        throw CommandFailure(WrongUsage,
                             LineLabel(number) + ": " + ToUtf8(RefusalText(*refused)) + ".");
    }
    if (CharacterCount(line) > MessageLineWidth) {
        throw CommandFailure(
            WrongUsage, LineLabel(number) + ": tem " + std::to_string(CharacterCount(line)) +
                            " caracteres; o máximo é " + std::to_string(MessageLineWidth) + ".");
    }
    // Written as typed, but the players will see it otherwise.
    if (const auto recoloured = FirstRecolouredCharacter(line);
        recoloured && !parsed.Has(QuietOption)) {
        warnings += std::string(ProgramName) + ": " + LineLabel(number) + ": " +
                    ToUtf8(GameViewText(*recoloured)) + ".\n";
    }
    return ToWindows1252(line);
}

// A slot as show prints it.
std::string Shown(std::string_view slot) {
    return ToUtf8(FromWindows1252(LineForSlot(slot)));
}

}  // namespace

int Set(const Invocation& given) {
    Invocation invocation = given;
    const ParsedOptions parsed = ParseOptions("set", invocation.arguments, Options, true);
    TakeDirectory(invocation, parsed);
    const std::optional<std::string> from = parsed.Value(FromOption);
    const bool clear = parsed.Has(ClearOption);
    const bool dryRun = parsed.Has(DryRunOption);
    const bool json = parsed.Has(JsonOption);
    if (parsed.Has(HelpOption)) {
        return PrintAll(SetHelp);
    }
    Output output;

    std::vector<std::string> lines(
        invocation.arguments.begin() + static_cast<std::ptrdiff_t>(parsed.first),
        invocation.arguments.end());
    for (std::size_t number = 0; number < lines.size(); ++number) {
        RequireUtf8(lines[number], LineLabel(number + 1));
    }
    if (from) {
        if (!lines.empty()) {
            throw CommandFailure(WrongUsage,
                                 "as linhas vêm de --from ou da linha de comando, não de ambos.");
        }
        lines = LinesOfText(ReadSource(*from), *from);
    }
    if (clear && (!lines.empty() || from)) {
        throw CommandFailure(WrongUsage,
                             "--clear grava cinco linhas vazias; não dê linhas com ele.");
    }
    if (lines.empty() && !clear) {
        throw CommandFailure(
            WrongUsage,
            std::string(from ? SourceName(*from) + ": nenhuma linha" : "nenhuma linha dada") +
                "; nada foi gravado.\nPara gravar cinco linhas vazias de propósito, use "
                "\"kelvra-welcome set --clear\".");
    }
    if (lines.size() > MessageLineCount) {
        throw CommandFailure(WrongUsage, "são " + std::to_string(lines.size()) +
                                             " linhas; a mensagem tem no máximo " +
                                             std::to_string(MessageLineCount) + ".");
    }
    // Every line is checked before the file is opened.
    WelcomeMessage::Lines stored;
    std::string warnings;
    const std::size_t row = parsed.Has(MiddleOption) ? FirstMiddleRow(lines.size()) : 0;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        stored[row + number] = StoredLine(lines[number], number + 1, parsed, warnings);
    }
    PrintError(warnings);
    const WelcomeMessage message(stored);

    const std::string path = EnterGameDirectory(invocation);
    bool changed = false;
    try {
        const FoundMessage found = ReadWelcomeMessage(Access::ReadWrite);
        changed = !WritesNothingNew(found, message);
        if (dryRun && !json) {
            for (std::size_t line = 0; line < MessageLineCount; ++line) {
                const std::string after = LayOutLine(message.lines()[line]);
                if (after != found.stored[line]) {
                    output.Add(LineLabel(line + 1) + ": " + Quoted(Shown(found.stored[line])) +
                               " → " + Quoted(Shown(after)) + "\n");
                }
            }
            if (!changed) {
                output.Add("nada mudaria.\n");
            }
        }
        if (changed && !dryRun) {
            if (parsed.Has(BackupOption)) {
                // Beside the game file, under its name: qwprogs.dat.bak.
                const std::string backup = std::string(GameLogicFileName) + ".bak";
                try {
                    CopyToBackup(GameLogicFileName, backup.c_str());
                } catch (const IoFailure& failure) {
                    throw CommandFailure(FileUnusable, path +
                                                           ".bak: a cópia de segurança falhou (" +
                                                           failure.what() + "); nada foi gravado.");
                }
            }
            WriteMessageArea(found, message, OperatingSystemCalls());
        }
    } catch (const IoFailure& failure) {
        ThrowFileFailure(path, failure);
    } catch (const UnsuitableFile& failure) {
        ThrowFileFailure(path, failure);
    }

    std::array<std::string, MessageLineCount> shown;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        shown[line] = Shown(LayOutLine(message.lines()[line]));
    }
    if (json) {
        output.Add(nlohmann::json{{"file", path},
                                  {"lines", shown},
                                  {"changed", changed},
                                  {"written", changed && !dryRun}}
                       .dump(2) +
                   "\n");
    } else if (parsed.Has(VerboseOption) && !dryRun) {
        output.Add(path + (changed ? "\n" : ": a mensagem já é esta; nada foi gravado.\n"));
        for (const auto& line : message.lines()) {
            output.Add("  " + Quoted(ToUtf8(FromWindows1252(LayOutLine(line)))) + "\n");
        }
    }
    output.Finish();
    return Done;
}

}  // namespace kelvra::welcome
