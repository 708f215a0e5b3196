// kelvra-welcome set: writes up to five lines, as the window would write the
// same five fields, and nothing when nothing would change.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

#include "Backup.h"
#include "Command.h"
#include "Escapes.h"
#include "GameView.h"
#include "Help.h"
#include "MisDecoded.h"
#include "SideFiles.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

using Value = CommandOption::Value;
constexpr CommandOption MiddleOption{"middle", 0, Value::None, FirstCommandOptionId};
constexpr CommandOption FromOption{"from", 0, Value::Required, FirstCommandOptionId + 1, true};
constexpr CommandOption VerboseOption{"verbose", 'v', Value::None, FirstCommandOptionId + 2};
constexpr CommandOption PlainOption{"plain", 0, Value::None, FirstCommandOptionId + 3};
constexpr CommandOption QuietOption{"quiet", 'q', Value::None, FirstCommandOptionId + 4};
constexpr CommandOption ClearOption{"clear", 0, Value::None, FirstCommandOptionId + 5};
constexpr CommandOption DryRunOption{"dry-run", 'n', Value::None, FirstCommandOptionId + 6};
constexpr CommandOption JsonOption{"json", 0, Value::None, FirstCommandOptionId + 7};
constexpr CommandOption BackupOption{"backup", 0, Value::Optional, FirstCommandOptionId + 8};
constexpr CommandOption EscapesOption{"escapes", 0, Value::None, FirstCommandOptionId + 9};
constexpr CommandOption CentreAsOption{"centre-as", 0, Value::Required, FirstCommandOptionId + 10};
// In the help's order.
constexpr std::array Lines = {
    OptionHelp{DirectoryOption, "DIR", DirectoryWords},
    OptionHelp{FromOption, "ARQUIVO", FromWords},
    OptionHelp{MiddleOption, {}, MiddleWords},
    OptionHelp{CentreAsOption, "CLIENTE", CentreAsWords},
    OptionHelp{ClearOption, {}, ClearWords},
    OptionHelp{EscapesOption, {}, SetEscapesWords},
    OptionHelp{PlainOption, {}, PlainWords},
    OptionHelp{DryRunOption, {}, DryRunWords},
    OptionHelp{BackupOption, "TIPO", BackupWords},
    OptionHelp{PictureOption, "ARQUIVO", PictureWords},
    OptionHelp{ScaleOption, "N", ScaleWords},
    OptionHelp{GameDataOption, "CAMINHO", GameDataWords},
    OptionHelp{ClientOption, "CLIENTE", SetClientWords},
    OptionHelp{JsonOption, {}, SetJsonWords},
    OptionHelp{WaitOption, "SEGUNDOS", SetWaitWords},
    OptionHelp{VerboseOption, {}, VerboseWords},
    OptionHelp{QuietOption, {}, QuietWords},
    OptionHelp{HelpOption, {}, HelpWords},
    OptionHelp{VersionOption, {}, {}},
};
constexpr std::array Options = TakenOptions(Lines);

}  // namespace

std::span<const CommandOption> SetOptions() {
    return Options;
}

namespace {

// A line's slot centred as `client` draws it: the codes it reads take no
// column. Never more spaces before it than its 40 bytes leave room for.
std::string CentredAsShown(const std::string& bytes, GameClient client) {
    const std::size_t cells = std::min(CellsShown(bytes, client), MessageLineWidth);
    const std::size_t before =
        std::min((MessageLineWidth - cells) / 2, MessageLineWidth - bytes.size());
    std::string slot(before, ' ');
    slot += bytes;
    slot.resize(MessageLineWidth, ' ');
    return slot;
}

// The names cp --backup takes for each control; "none" and "off" ask for
// no backup.
struct ControlName {
    std::string_view name;
    std::optional<BackupControl> control;
};
constexpr ControlName ControlNames[] = {
    {"none", std::nullopt},
    {"off", std::nullopt},
    {"simple", BackupControl::Simple},
    {"never", BackupControl::Simple},
    {"existing", BackupControl::Existing},
    {"nil", BackupControl::Existing},
    {"numbered", BackupControl::Numbered},
    {"t", BackupControl::Numbered},
};

}  // namespace

std::vector<std::string_view> BackupControlNames() {
    std::vector<std::string_view> names;
    for (const ControlName& control : ControlNames) {
        names.push_back(control.name);
    }
    return names;
}

namespace {

// A control's name, whole or abbreviated as cp takes it: a prefix that
// names one control only ("nu", "ex"); `where` names the option or the
// variable for the refusal.
std::optional<BackupControl> ControlNamed(const std::string& given, const std::string& where) {
    std::optional<const ControlName*> found;
    bool ambiguous = false;
    for (const ControlName& entry : ControlNames) {
        if (entry.name == given) {
            return entry.control;
        }
        if (!given.empty() && entry.name.starts_with(given)) {
            ambiguous = ambiguous || (found && (*found)->control != entry.control);
            found = &entry;
        }
    }
    if (!found || ambiguous) {
        throw CommandFailure(
            WrongUsage, where + ": o tipo de cópia é numbered, existing, simple ou none" +
                            std::string(ambiguous ? " (a abreviação serve a mais de um)" : "") +
                            "." + SeeHelp("set"));
    }
    return (*found)->control;
}

// --backup's rule, as cp --backup takes it: CONTROL, or without it the
// VERSION_CONTROL variable, else numbered, which keeps every earlier copy;
// a simple backup's suffix from SIMPLE_BACKUP_SUFFIX, else "~". None: no
// backup asked for.
std::optional<BackupRule> BackupAsked(const ParsedOptions& parsed) {
    const std::optional<std::string> given = parsed.Value(BackupOption);
    if (!given) {
        return std::nullopt;
    }
    std::optional<BackupControl> control = BackupControl::Numbered;
    if (!given->empty()) {
        control = ControlNamed(*given, "--backup=" + *given);
    } else if (const char* variable = std::getenv("VERSION_CONTROL");
               variable != nullptr && *variable != '\0') {
        control = ControlNamed(variable, "VERSION_CONTROL=" + std::string(variable));
    }
    if (!control) {
        return std::nullopt;
    }
    std::string suffix = "~";
    // As cp: a suffix that would name another directory is not taken.
    if (const char* variable = std::getenv("SIMPLE_BACKUP_SUFFIX");
        variable != nullptr && *variable != '\0' &&
        std::string_view(variable).find_first_of("/\\") == std::string_view::npos) {
        suffix = variable;
    }
    return BackupRule(*control, suffix);
}

// Which lines a failing write left stored, as the writes said it.
std::string WhatWasStored(const PartlyWritten& failure) {
    const std::size_t whole = failure.wholeLines();
    if (failure.flushed()) {
        return "As cinco linhas foram gravadas, e o sistema confirmou que chegaram ao disco; só "
               "o fechamento do arquivo falhou.";
    }
    if (whole == MessageLineCount) {
        return "As cinco linhas foram entregues ao sistema, mas ele não confirmou que chegaram "
               "ao disco.";
    }
    std::string words;
    if (whole == 1) {
        words = "A linha 1 foi gravada";
    } else if (whole > 1) {
        words = "As linhas 1 a " + std::to_string(whole) + " foram gravadas";
    }
    if (failure.lineInPart()) {
        words += std::string(words.empty() ? "A" : ", a") + " linha " + std::to_string(whole + 1) +
                 " só em parte";
    }
    return words + "; as outras ficaram como estavam.";
}

// A backup's failure (BackupExists, BackupFailed with its cause nested,
// or the cause itself) in the program's words, for the real run and the dry
// run alike: nothing was written.
CommandFailure BackupRefusal(const std::string& path, const std::exception_ptr& failure,
                             std::string_view after = {}) {
    try {
        std::rethrow_exception(failure);
    } catch (const BackupExists& exists) {
        // The core says what is there; which option keeps another copy is
        // the command line's to say.
        return {NothingWritten, FailureKind::File,
                DirectoryOf(path) + exists.name() + ": " +
                    FailureText(std::string(exists.what()) +
                                ". Use --backup=numbered para guardar mais uma cópia") +
                    std::string(after),
                path};
    } catch (const BackupFailed& failed) {
        try {
            std::rethrow_if_nested(failed);
        } catch (...) {
            return BackupRefusal(path, std::current_exception(), after);
        }
    } catch (const BackupDirectoryRefused& refused) {
        // The directory, not the game file, is what to mend.
        std::string why = FileFailureWords(refused);
        why.pop_back();
        std::string directory = DirectoryOf(path);
        directory.pop_back();
        return {NothingWritten, FailureKind::File,
                directory + ": a cópia de segurança não pode ser criada " +
                    std::string(InThisDirectory) + " (" + why + "); nada foi gravado." +
                    std::string(after),
                path};
    } catch (const std::exception& cause) {
        std::string why = FileFailureWords(cause);
        why.pop_back();
        return {NothingWritten, FailureKind::File,
                path + ": a cópia de segurança falhou (" + why + "); nada foi gravado." +
                    std::string(after),
                path};
    }
    return {NothingWritten, FailureKind::File,
            path + ": a cópia de segurança falhou; nada foi gravado." + std::string(after), path};
}

// Five lines of 40 characters are a few hundred bytes; a source this much
// larger is no message (a device, an endless pipe).
constexpr std::size_t SourceLimit = 64 * 1024;

std::string SourceName(const std::string& name) {
    return name == "-" ? "entrada padrão" : name;
}

#ifdef _WIN32
constexpr std::string_view SaveAsUtf8 =
    "\nSalve o texto como UTF-8: no Bloco de Notas, Arquivo → Salvar como, e em "
    "Codificação escolha UTF-8.";
#else
constexpr std::string_view SaveAsUtf8 =
    "\nSalve o texto como UTF-8 (num terminal: iconv -f WINDOWS-1252 -t UTF-8 ARQUIVO > "
    "novo.txt; no Bloco de Notas: Salvar como, Codificação UTF-8).";
#endif

// A source's bytes as UTF-8, as editors save text: a UTF-8 byte-order mark
// (Notepad's) is dropped, and UTF-16 with its byte-order mark (Windows
// PowerShell's ">", Notepad's "Unicode") is read as such.
std::string AsUtf8(std::string bytes, const std::string& name) {
    // Only the mark decides the encoding. Bytes without one go back unchanged and unchecked, since
    // LinesOfText looks for bytes that are not UTF-8 and can name the line.
    constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
    if (bytes.starts_with(Utf8Mark)) {
        return bytes.substr(Utf8Mark.size());
    }
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) {
        return bytes;
    }
    // `at` is an offset from 0 into the whole source, the byte-order mark included; the user is
    // told a position counted from 1.
    const auto refuse = [&name](std::size_t at) {
        return CommandFailure(WrongUsage, FailureKind::Source,
                              SourceName(name) + ", byte " + std::to_string(at + 1) +
                                  ": não é texto UTF-16." + std::string(SaveAsUtf8));
    };
    // Two bytes make a unit, so an odd size leaves half of one at the end: of 7 bytes, byte 7 is
    // named. The loop below also needs the even size to read at + 1 within bounds.
    if (bytes.size() % 2 != 0) {
        throw refuse(bytes.size() - 1);
    }
    std::u16string text;
    for (std::size_t at = 2; at < bytes.size(); at += 2) {
        // Through unsigned char, since a plain char may be signed and a byte from 0x80 up would
        // then fill the unit's high half with ones.
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        // After FF FE, the bytes E1 00 give 0xE1 | (0x00 << 8) = 0x00E1, "á"; after FE FF the same
        // letter comes as 00 E1.
        text += static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    }
    if (const auto lone = FirstLoneSurrogate(text)) {
        // Turns an index of units into one of bytes: unit 3 starts at 2 + 2 * 3 = 8, past the
        // mark, and is reported as byte 9.
        throw refuse(2 + 2 * *lone);
    }
    return ToUtf8(text);
}

// The lines of a UTF-8 text: LF or CR LF line ends, one line break at the
// end ignored.
std::vector<std::string> LinesOfText(const std::string& text, const std::string& name) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Stopping at the end of the text is what ignores one final line break: "a\n" gives one line,
    // "a\n\n" gives "a" and an empty one, and an empty text gives none, which Set then refuses.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        // One CR is dropped, also from a last line that has no LF after it.
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        // Checked line by line, so that the position in the message is counted within the line and
        // not from the start of the source.
        if (const auto bad = FirstNonUtf8Byte(line)) {
            throw CommandFailure(WrongUsage, FailureKind::Source,
                                 SourceName(name) + ": " + LineLabel(lines.size() + 1) + ", byte " +
                                     std::to_string(*bad + 1) + ": não é texto UTF-8." +
                                     std::string(SaveAsUtf8));
        }
        lines.push_back(std::move(line));
        // Needed for a last line without a line break: npos + 1 wraps round to 0, and the loop
        // would start over for ever.
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return lines;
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
            case PathProblem::IsADirectory:
            case PathProblem::Denied:
                why = ProblemWords(failure.problem());
                break;
            case PathProblem::NotOpen:
                why = "não está aberto para leitura";
                break;
            default:
                why = std::string("não pode ser lido: ") + failure.what();
                break;
        }
        throw CommandFailure(WrongUsage, FailureKind::Source,
                             SourceName(name) + ": " + why + "; nada foi gravado.");
    }
}

// The first row for `count` lines with --middle, as the window's tip says:
// fewer than five lines go in the middle rows, so the text comes out centred.
std::size_t FirstMiddleRow(std::size_t count) {
    // Indexed by the number of lines, 0 to 5, so Set refuses a longer list before it calls this.
    // One line goes in row 2, two start at row 1, three fill rows 1 to 3, and four start at row 0,
    // as no row is left to centre them.
    constexpr std::size_t FirstRow[] = {0, 2, 1, 1, 0, 0};
    return FirstRow[count];
}

// Why a line may not hold "\xNN": a line copied from show must never store
// those four characters where the file had the byte.
std::string ByteEscapeRefusal(std::size_t number, unsigned char byte) {
    const std::string escape = ToUtf8(ByteEscape(byte));
    const std::string character(1, static_cast<char>(byte));
    std::string words = LineLabel(number) + ": \"" + escape +
                        "\" é como show mostra um byte, e set não grava esse texto, para que uma "
                        "linha copiada de show nunca grave quatro caracteres no lugar do byte. ";
    if (HoldsOnlyCharacters(character)) {
        words += "Para gravar o caractere desse byte, escreva-o como ele é: \"" +
                 ToUtf8(FromWindows1252(character)) + "\".";
    } else if (const auto glyph = FieldCharacter(byte)) {
        words += "Para gravar esse byte, escreva o caractere " + ToUtf8(CodePointName(*glyph)) +
                 ", como o FTE escreve os símbolos do jogo.";
    } else {
        words += "Esse byte não pode ser gravado numa linha.";
    }
    words += " Com --escapes, \\xNN grava o byte.";
    return words;
}

// How to keep a line from going through the wrong code page, on this
// system: a .bat and its code page on Windows, the terminal's elsewhere.
std::string_view AvoidMisreading(const MisDecodedRun& run) {
#ifdef _WIN32
    return run.writtenIn == WrittenIn::Windows1252
               ? ". Para evitar: salve o .bat em UTF-8 e comece-o com \"chcp 65001 >nul\", ou "
                 "grave as linhas num arquivo de texto em UTF-8 e use --from com ele"
               : ". Para evitar: grave as linhas num arquivo de texto em UTF-8 e use --from com "
                 "ele, ou comece o .bat com \"chcp 65001 >nul\"";
#else
    static_cast<void>(run);
    return ". Para evitar: confira se o terminal usa UTF-8 (locale), ou grave as linhas num "
           "arquivo de texto em UTF-8 e use --from com ele";
#endif
}

// One line as it will be stored, or why not.
std::string StoredLine(const std::string& given, std::size_t number, const ParsedOptions& parsed,
                       Warnings& warnings) {
    const bool plain = parsed.Has(PlainOption);
    const bool escapes = parsed.Has(EscapesOption);
    const std::u16string typed = FromUtf8(given);
    if (!escapes) {
        if (const auto byte = FirstByteEscape(typed)) {
            throw CommandFailure(WrongUsage, ByteEscapeRefusal(number, *byte));
        }
    }
    // Lines that went through the wrong code page: said, and written as
    // given when they can be.
    const std::u16string composed = Composed(typed);
    const auto misread = FindMisDecodedRun(composed);
    std::string misreadWords;
    if (misread) {
        misreadWords =
            ToUtf8(MisDecodedText(composed, *misread)) + std::string(AvoidMisreading(*misread));
    }
    const std::u16string line = plain ? PlainText(typed) : composed;
    const auto characters = [&](std::u16string_view run) {
        if (const auto refused = plain ? FindNonPlainCharacter(run) : FindRefusedCharacter(run)) {
            throw CommandFailure(WrongUsage, LineLabel(number) + ": " +
                                                 ToUtf8(RefusalText(*refused)) + "." +
                                                 (misread ? " " + misreadWords + "." : ""));
        }
        return ToWindows1252(run);
    };
    std::string bytes;
    if (escapes) {
        try {
            bytes = FromEscapes(line, characters);
        } catch (const EscapeRefused& refused) {
            throw CommandFailure(WrongUsage, LineLabel(number) + ": " + refused.what());
        }
    } else {
        bytes = characters(line);
    }
    if (bytes.size() > MessageLineWidth) {
        const std::string counted =
            escapes ? " bytes depois de lidos os códigos de escape" : " caracteres";
        std::vector<bool> inACode(bytes.size(), false);
        for (const ColourCode& code : FindColourCodes(bytes)) {
            std::fill_n(inACode.begin() + static_cast<std::ptrdiff_t>(code.position), code.length,
                        true);
        }
        const auto codeBytes =
            static_cast<std::size_t>(std::count(inACode.begin(), inACode.end(), true));
        // Its codes take columns in the slot, though none on the screen.
        const std::string codesCount = codeBytes > 0 && bytes.size() - codeBytes <= MessageLineWidth
                                           ? " Os códigos de cor contam: ocupam " +
                                                 std::to_string(codeBytes) +
                                                 " colunas na linha, mesmo sem aparecer na tela."
                                           : std::string();
        throw CommandFailure(
            WrongUsage, LineLabel(number) + ": tem " + std::to_string(bytes.size()) + counted +
                            "; o máximo é " + std::to_string(MessageLineWidth) + "." + codesCount);
    }
    if (misread) {
        warnings.push_back(LineLabel(number) + ": " + misreadWords + "; foi gravada como está.");
    }
    // Written as typed, but the players will see it otherwise. Escapes
    // outside are ASCII: only a character typed is recoloured unasked.
    // Each kind of glyph, by its first character, as the window's paste says.
    const std::vector<char16_t> recoloured = RecolouredCharactersOfEachKind(line);
    for (const char16_t character : recoloured) {
        warnings.push_back(LineLabel(number) + ": " + ToUtf8(GameViewText(character)) + ".");
    }
    // A typed "ÿ" has been told of just now; one spelled \xff not yet.
    WarnOfTheGame(bytes, number, warnings,
                  std::find(recoloured.begin(), recoloured.end(), u'ÿ') == recoloured.end());
    return bytes;
}

// A slot as show prints it, with --escapes or without.
std::string SlotAsShown(std::string_view slot, bool escapes = false) {
    return escapes ? ToEscapes(LineForSlot(slot)) : ToUtf8(FromWindows1252(LineForSlot(slot)));
}

// Five slots as show prints them.
std::array<std::string, MessageLineCount> ShownSlots(const WelcomeMessage::Lines& slots,
                                                     bool escapes) {
    std::array<std::string, MessageLineCount> shown;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        shown[line] = SlotAsShown(slots[line], escapes);
    }
    return shown;
}

// The message as laid out in its slots, as the file holds it after a set.
WelcomeMessage::Lines LaidOut(const WelcomeMessage& message) {
    WelcomeMessage::Lines slots;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        slots[line] = LayOutLine(message.lines()[line]);
    }
    return slots;
}

// What set's JSON says of the message in every run: its lines as show
// prints them, with and without escapes, the slots before (read in the
// same run and under the same lock as the change, for a diff that no other
// run can come between), and the warnings.
nlohmann::json MessageJson(const WelcomeMessage& message, const Warnings& warnings,
                           const WelcomeMessage::Lines& before) {
    const WelcomeMessage::Lines after = LaidOut(message);
    return {{"lines", ShownSlots(after, false)},
            {"escaped", ShownSlots(after, true)},
            {"before", ShownSlots(before, false)},
            {"before_escaped", ShownSlots(before, true)},
            {"warnings", warnings}};
}

// The picture of what a run stores, or would store, when asked for: its
// JSON, its font's warnings added to `warnings` and printed unless `quiet`
// (set prints the others before it opens the file).
nlohmann::json PictureOfTheRun(const std::optional<PictureAsked>& picture,
                               const WelcomeMessage& message, const std::string& path,
                               Warnings& warnings, bool quiet, int failureStatus,
                               std::string& standardOutput) {
    if (!picture) {
        return {};
    }
    Warnings fontWarnings;
    nlohmann::json object =
        WritePicture(*picture, LaidOut(message), path, fontWarnings, failureStatus, standardOutput);
    if (!quiet) {
        PrintWarnings(fontWarnings);
    }
    warnings.insert(warnings.end(), fontWarnings.begin(), fontWarnings.end());
    return object;
}

// What set would change, read with read access alone; and, when a real
// run would be refused, why, in the real run's words and with its status.
int DryRun(SystemCalls& calls, const std::string& path, const WelcomeMessage& message,
           ChangeOptions options, Warnings warnings, bool json, bool escapes,
           const std::optional<PictureAsked>& picture, bool quiet) {
    ChangeOutcome outcome;
    options.dryRun = true;
    try {
        outcome = ChangeWelcomeMessage(message, calls, options);
    } catch (const std::exception& failure) {
        ThrowFileFailure(path, failure);
    }
    std::optional<CommandFailure> refused;
    if (outcome.refused) {
        refused.emplace(NothingWritten, FailureKind::File,
                        path + ": " + FileFailureWords(*outcome.refused) +
                            " Um set de verdade seria recusado assim; nada foi gravado.",
                        path);
    } else if (outcome.backupRefused && outcome.changed) {
        // A real run makes its backup only when it writes.
        refused =
            BackupRefusal(path, outcome.backupRefused, " Um set de verdade seria recusado assim.");
    }
    const bool changed = outcome.changed;
    const WelcomeMessage::Lines& before = outcome.before;
    // What it would store, drawn before anything is written.
    std::string png;
    const nlohmann::json pictureJson =
        PictureOfTheRun(picture, message, path, warnings, quiet, NothingWritten, png);
    Output output;
    if (json) {
        if (!refused) {
            nlohmann::json object = MessageJson(message, warnings, before);
            object["changed"] = changed;
            object["written"] = false;
            object["waited"] = outcome.waited;
            AddFileTo(object, path);
            if (picture) {
                object["picture"] = pictureJson;
            }
            output.Add(JsonDocument(object));
        }
    } else if (!png.empty()) {
        output.Add(png);
    } else {
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            const std::string after = LayOutLine(message.lines()[line]);
            if (after != before[line]) {
                output.Add(LineLabel(line + 1) + ": " + Quoted(SlotAsShown(before[line], escapes)) +
                           " → " + Quoted(SlotAsShown(after, escapes)) + "\n");
            }
        }
        if (!changed) {
            output.Add("nada mudaria.\n");
        }
        if (outcome.waited) {
            output.Add(
                "(outro programa estava alterando o arquivo: este esperou por ele, como um "
                "set de verdade esperaria, e mostra o que mudaria depois dele)\n");
        }
    }
    // With JSON, a refusal's own object is the whole output.
    if (!(refused && json)) {
        output.Finish();
    }
    if (refused) {
        throw *refused;
    }
    return Done;
}

// A real change's failure in the program's words, with its status: 1 when
// nothing was stored, 3 when some of the message was.
CommandFailure ChangeFailure(const std::string& path, const std::exception_ptr& failed) {
    try {
        std::rethrow_exception(failed);
    } catch (const BackupExists&) {
        return BackupRefusal(path, std::current_exception());
    } catch (const BackupFailed&) {
        return BackupRefusal(path, std::current_exception());
    } catch (const NotReadBack& failure) {
        return CommandFailure(WrittenThenFailed, FailureKind::File,
                              path + ": " + FileFailureWords(failure) +
                                  " A mensagem foi gravada, mas não pôde ser lida de volta para "
                                  "confirmar: confira o arquivo (kelvra-welcome show).",
                              path);
    } catch (const ChangedWhileWriting& failure) {
        return CommandFailure(WrittenThenFailed, FailureKind::Changed,
                              path + ": " + FailureText(failure.what()), path);
    } catch (const NotFlushed& failure) {
        return CommandFailure(NothingWritten, FailureKind::File,
                              path + ": " + FileFailureWords(failure) +
                                  " A mensagem já estava no arquivo, mas o sistema não confirmou "
                                  "que ela chegou ao disco; nada foi gravado. Rode de novo.",
                              path);
    } catch (const PartlyWritten& failure) {
        // What the system stored, as its writes said: nothing stored is
        // nothing changed.
        if (failure.NothingStored()) {
            return CommandFailure(NothingWritten, FailureKind::File,
                                  path + ": " + FileFailureWords(failure) +
                                      " Nada foi gravado: o arquivo está como estava.",
                                  path);
        }
        return CommandFailure(WrittenThenFailed, FailureKind::File,
                              path + ": " + FileFailureWords(failure) + " " +
                                  WhatWasStored(failure) +
                                  " Veja o que ficou com \"kelvra-welcome show\" e grave de novo.",
                              path);
    } catch (const WrittenElsewhere& failure) {
        return CommandFailure(WrittenThenFailed, FailureKind::Moved,
                              path + ": " + FailureText(failure.what()), path);
    } catch (const CommandFailure& failure) {
        return failure;
    } catch (const std::exception& failure) {
        try {
            ThrowFileFailure(path, failure);
        } catch (const CommandFailure& told) {
            return told;
        }
    }
    return CommandFailure(NothingWritten, FailureKind::Unexpected, path + ": erro inesperado.",
                          path);
}

}  // namespace

int Set(const Invocation& given) {
    Invocation invocation = given;
    const ParsedOptions parsed =
        ParseOptions("set", invocation.arguments, Options, OptionPlace::Anywhere, true);
    if (const auto answered = AnswerHelpOrVersion(
            parsed,
            std::string(SetHelp) + OptionLines(Lines) + std::string(SetHelpAfterOptions) +
                std::string(NextMapLoad) + std::string(SetHelpExamples),
            parsed.Has(JsonOption))) {
        return *answered;
    }
    TakeDirectory(invocation, parsed);
    const std::optional<std::string> from = parsed.Value(FromOption);
    if (std::count_if(parsed.given.begin(), parsed.given.end(),
                      [](const auto& given) { return given.first == FromOption.id; }) > 1) {
        throw CommandFailure(WrongUsage, "--from foi dado mais de uma vez; dê uma só fonte.");
    }
    const bool clear = parsed.Has(ClearOption);
    const bool dryRun = parsed.Has(DryRunOption);
    const bool json = parsed.Has(JsonOption);
    const std::optional<BackupRule> backup = BackupAsked(parsed);
    const std::optional<PictureAsked> picture = PictureAskedIn(parsed, "set", json);
    const std::chrono::milliseconds wait = LockWaitAsked(parsed, "set");

    std::vector<std::string> lines = parsed.operands;
    for (std::size_t number = 0; number < lines.size(); ++number) {
        if (number < parsed.beforeDoubleDash && lines[number] == "-") {
            throw CommandFailure(WrongUsage,
                                 "\"-\" sozinho não é uma linha. Para ler as linhas da entrada "
                                 "padrão, use \"kelvra-welcome set --from -\"; para gravar "
                                 "\"-\" como linha, ponha-o depois de \"--\".");
        }
        RequireUtf8(lines[number], LineLabel(number + 1));
    }
    if (from) {
        if (!lines.empty()) {
            throw CommandFailure(WrongUsage,
                                 "as linhas vêm de --from ou da linha de comando, não de ambos.");
        }
        lines = LinesOfText(AsUtf8(ReadSource(*from), *from), *from);
    }
    if (clear && (!lines.empty() || from)) {
        throw CommandFailure(WrongUsage,
                             "--clear grava cinco linhas vazias; não dê linhas com ele.");
    }
    if (lines.empty() && !clear) {
        std::string message =
            std::string(from ? SourceName(*from) + ": nenhuma linha" : "nenhuma linha dada") +
            "; nada foi gravado.\nPara gravar cinco linhas vazias de propósito, use "
            "\"kelvra-welcome set --clear\".";
        if (!from && StandardInputIsRedirected()) {
            message +=
                "\nPara ler as linhas da entrada padrão, use \"kelvra-welcome set --from -\".";
        }
        throw CommandFailure(WrongUsage, message);
    }
    // An unset variable ("set \"$MSG\"") must not blank the message; five
    // lines from a source are a whole message, as show printed it.
    const bool wholeMessage = from && lines.size() == MessageLineCount;
    if (!clear && !wholeMessage && !lines.empty() &&
        std::all_of(lines.begin(), lines.end(),
                    [](const std::string& line) { return line.empty(); })) {
        throw CommandFailure(WrongUsage,
                             std::string(lines.size() == 1 ? "a linha dada está vazia"
                                                           : "todas as linhas dadas estão vazias") +
                                 " (uma variável vazia?); nada foi gravado.\nPara gravar cinco "
                                 "linhas vazias de propósito, use \"kelvra-welcome set --clear\".");
    }
    if (lines.size() > MessageLineCount) {
        throw CommandFailure(WrongUsage, "são " + std::to_string(lines.size()) +
                                             " linhas; a mensagem tem no máximo " +
                                             std::to_string(MessageLineCount) + ".");
    }
    // Every line is checked before the file is opened.
    WelcomeMessage::Lines stored;
    Warnings warnings;
    const std::size_t row = parsed.Has(MiddleOption) ? FirstMiddleRow(lines.size()) : 0;
    const std::optional<GameClient> centreAs = ClientGiven(parsed, CentreAsOption, "set");
    for (std::size_t number = 0; number < lines.size(); ++number) {
        const std::string bytes = StoredLine(lines[number], number + 1, parsed, warnings);
        // Laid out here, 40 bytes, which the core writes as they stand.
        stored[row + number] =
            centreAs && !bytes.empty() ? CentredAsShown(bytes, *centreAs) : bytes;
        WarnOffCentre(LayOutLine(stored[row + number]), number + 1, warnings);
    }
    const WelcomeMessage message(stored);

    const std::string path = EnterGameDirectory(invocation);
    WarnOfNativeGameLibraries(warnings);
    if (!parsed.Has(QuietOption)) {
        PrintWarnings(warnings);
    }
    // A failure from here on carries the warnings of the lines, for the
    // JSON, as a success does.
    const auto change = [&]() -> int {
        const bool escapes = parsed.Has(EscapesOption);
        const ChangeOptions options{.onlyWhenChanged = true,
                                    .backup = backup,
                                    .lockWait = wait,
                                    .beforeWaiting = parsed.Has(QuietOption)
                                                         ? std::function<void()>()
                                                         : SayWhenWaiting(wait)};
        if (dryRun) {
            return DryRun(*invocation.calls, path, message, options, warnings, json, escapes,
                          picture, parsed.Has(QuietOption));
        }
        bool changed = false;
        bool written = false;
        std::string backupName;
        WelcomeMessage::Lines before;
        bool backupDurable = true;
        try {
            const ChangeOutcome outcome = ChangeWelcomeMessage(message, *invocation.calls, options);
            changed = outcome.changed;
            written = outcome.written;
            before = outcome.before;
            if (!outcome.backup.empty()) {
                backupName = DirectoryOf(path) + outcome.backup;
            }
            backupDurable = outcome.backupDurable;
        } catch (const FailedAfterBackup& after) {
            // The backup is the way back: every outcome after it names it.
            const std::string made = DirectoryOf(path) + after.backup();
            try {
                std::rethrow_if_nested(after);
            } catch (...) {
                throw ChangeFailure(path, std::current_exception()).WithBackup(made);
            }
            throw ChangeFailure(path, std::current_exception()).WithBackup(made);
        } catch (...) {
            throw ChangeFailure(path, std::current_exception());
        }
        // The backup was made and the message written, but the backup's
        // name is not confirmed on the disk: said, as the way back may not
        // survive a crash.
        if (!backupDurable) {
            throw CommandFailure(WrittenThenFailed, FailureKind::File,
                                 path + ": a mensagem foi gravada; a cópia de segurança " +
                                     backupName +
                                     " foi feita antes, mas o sistema não confirmou que o nome "
                                     "dela chegou ao disco: numa queda de energia agora, ela "
                                     "pode se perder. Copie-a para outro lugar se ela importa.",
                                 path)
                .WithBackup(backupName);
        }

        // The file holds the message now: whatever fails from here on says so.
        // The picture of what it holds comes first: a failure to write it is
        // told as such, and the message stays written.
        std::string png;
        const nlohmann::json pictureJson =
            PictureOfTheRun(picture, message, path, warnings, parsed.Has(QuietOption),
                            written ? WrittenThenFailed : NothingWritten, png);
        try {
            Output output;
            if (json) {
                nlohmann::json object = MessageJson(message, warnings, before);
                object["changed"] = changed;
                object["written"] = written;
                AddFileTo(object, path);
                if (!backupName.empty()) {
                    object["backup"] = backupName;
                }
                if (picture) {
                    object["picture"] = pictureJson;
                }
                output.Add(JsonDocument(object));
            } else if (!png.empty()) {
                output.Add(png);
            } else if (parsed.Has(VerboseOption)) {
                output.Add(path + (written ? "\n" : ": a mensagem já é esta; nada foi gravado.\n"));
                for (const auto& line : message.lines()) {
                    const std::string slot = LayOutLine(line);
                    output.Add("  " +
                               Quoted(escapes ? ToEscapes(slot) : ToUtf8(FromWindows1252(slot))) +
                               "\n");
                }
                if (written) {
                    output.Add(std::string(NextMapLoad) + "\n");
                }
                if (!backupName.empty()) {
                    output.Add("cópia de segurança: " + backupName + "\n");
                }
            }
            output.Finish();
        } catch (const std::exception& failure) {
            if (!written) {
                throw;
            }
            throw CommandFailure(WrittenThenFailed, FailureKind::Output,
                                 path + ": a mensagem foi gravada; depois, " + failure.what(),
                                 path);
        }
        return Done;
    };
    try {
        return change();
    } catch (const CommandFailure& failure) {
        throw failure.WithWarnings(warnings);
    }
}

}  // namespace kelvra::welcome
