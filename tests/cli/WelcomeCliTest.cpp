// kelvra-welcome run as a process, as a user or a script runs it: each row is
// a command line and the file it finds, and says what the program must print,
// how it must exit, and what the file must hold afterwards.
#ifndef _WIN32
#include <fcntl.h>
#ifdef __linux__
#include <sys/inotify.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "GameDataSupport.h"
#include "GameViewCases.h"
#include "Processes.h"
#ifndef _WIN32
#include "PosixSupport.h"
#endif
#include "Programs.h"
#include "SampleGameFile.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

// A link to itself stands for every path the system cannot follow.
enum class File { Sample, ReadOnlySample, ControlBytes, NoMarker, Missing, Pipe, LinkLoop };

using Ran = testing::ProgramRun;
using testing::ProcessOptions;

// Runs kelvra-welcome with `arguments` in the current directory.
Ran RunWelcome(const std::vector<std::string>& arguments, const ProcessOptions& options = {}) {
    // Each call is one complete process, started and waited for, so what one run leaves for the
    // next is on disk and nowhere else. The result carries the exit status, standard output and
    // standard error that the tests compare. The relative file names in the tests work because the
    // scratch directory is also the current one: files are made as plain "qwprogs.dat" and
    // expected in messages under scratch.path().
    return testing::RunProgram(tests::WelcomeProgram, arguments, options);
}

// The number of filler bytes the sample puts before the message. SampleWith builds with it and the
// tests that poke single bytes pass it to SlotByteOffset, so both sides have to use this one
// constant: with two different values a test would overwrite filler instead of a slot.
constexpr std::size_t Marker = 100;

// The game view draws for the terminal's character set: a UTF-8 locale, as
// a server's SSH session has (Windows writes characters whatever it is).
ProcessOptions InAUtf8Locale() {
#ifdef _WIN32
    // Nothing is set here, so a row that uses these options runs on Windows just as a row without
    // them does.
    return {};
#else
    // LC_ALL outranks LANG and the other LC_ variables, so this one entry settles the character
    // set whatever locale the tests themselves were started in. Without it the marks and the
    // symbols of the game view would depend on the machine.
    return {.environment = std::vector<std::string>{"LC_ALL=C.UTF-8"}};
#endif
}

// Without colour, the view marks bronze (a combining low line) and gold (a
// combining overline), which take no column.
constexpr const char* BronzeMark = "\u0332";
// Both marks follow the character they belong to, as combining characters do. A bronze "g" is
// therefore expected as "g" and then BronzeMark, and two bronze cells in a row carry one mark
// each.
constexpr const char* GoldMark = "\u0305";

// Builds the whole file image for five lines given in Windows-1252. The filler is the same in each
// image, so two images differ in the message alone, and comparing a file on disk with
// SampleWith(lines) also catches a byte changed outside the slots. Lines are given as typed and
// laid out by WelcomeMessage, so "a" here means a centred "a" in a slot of 40.
std::vector<std::byte> SampleWith(const WelcomeMessage::Lines& lines) {
    return MakeSampleGameFile(
        {.fillerBefore = Marker, .fillerAfter = 50, .message = WelcomeMessage(lines)});
}

// The sample the rows start from.
const WelcomeMessage::Lines Original = {"", "Bem-vindo ao servidor Kelvra!", "", "", ""};

// One row of the tables below. Designated initialisers must follow the order of the fields, so
// moving a field here breaks the rows that name it, and a new field needs a default for the
// existing rows to leave it out. A row that names nothing but its arguments asks for status 0,
// silent output on both streams and an unchanged sample file.
struct CliCase {
    // Becomes the last part of the test's name, so it may hold letters and digits but no spaces or
    // dashes, and must not occur twice within one table.
    const char* name;
    // The arguments after the program's name. "{dir}" is replaced in them before the run; "{file}"
    // and "{json-file}" are not, so a row that needs the file's path writes "{dir}/qwprogs.dat".
    std::vector<std::string> arguments{};
    // What stands under the name qwprogs.dat before the run. It also selects the check made
    // afterwards: contents for ordinary files, mere absence for Missing, and the kind of entry for
    // Pipe and LinkLoop.
    File file = File::Sample;
    // Exit status, and what standard error must be; "{file}" stands for the
    // full path of qwprogs.dat ("{json-file}" as JSON spells it), "{dir}"
    // for the scratch directory.
    int status = 0;
    // Compared as a whole, the final line feed included, so the default demands that nothing at
    // all is said on standard error. An unexpected extra warning fails the row even when its
    // status is right.
    std::string err{};
    // What standard output must be, or hold when `outContains`.
    std::string out{};
    // With this set, `out` is searched for exactly as the row spells it: the placeholders are not
    // expanded and the Windows words are not put in. A row that needs either has to give the
    // complete output instead.
    bool outContains = false;
    // The five slots afterwards, in Windows-1252; none: the file is unchanged.
    std::optional<WelcomeMessage::Lines> written{};
    // How the child is started: text for its standard input, closed or redirected streams, its
    // environment, or a run without privileges. The rows that expect "File access denied" from an
    // ordinary user set `unprivileged`, so that they mean the same when the tests themselves run
    // as root.
    ProcessOptions process{};
    // Skips the row unless the tests run as root. The check is compiled on POSIX systems alone, so
    // rows with this flag belong in the POSIX table.
    bool needsRoot = false;
    // `err` is only the end of what standard error must be.
    bool errEnds = false;
};

// googletest finds this by the row's type, which is why it stands in the same namespace as
// CliCase. A failed row is then reported by its name; without it the report would be a dump of the
// struct's bytes.
void PrintTo(const CliCase& row, std::ostream* out) {
    *out << row.name;
}

// Replaces each occurrence of `from`, left to right, and returns the changed copy. `from` must not
// be empty: an empty text is found at every position and the search would not end. Text without a
// match comes back as it was, so the callers need not test for a placeholder first.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        // Goes on after the inserted text, so a replacement that contains what is searched for is
        // not replaced again. Doubling the backslash of "C:\a" finds it at 2, puts in two, and
        // resumes at 4, on the "a"; resuming at 2 would find the new backslash and never finish.
        at += to.size();
    }
    return text;
}

// The rows' words are Linux's; Windows says "pasta" for a directory, as
// Explorer does, and has no flock.
std::string InThisSystemsWords(std::string text) {
#ifdef _WIN32
    // The order of the pairs matters where one phrase begins another. "o diretório do jogo (o dado
    // com -C, ou o atual)" has to come before "o diretório do jogo": the short one first would
    // change the start of the long one, which would then match no more and leave "o dado" and "o
    // atual" in the wrong gender.
    constexpr std::pair<const char*, const char*> WindowsWords[] = {
        {"diretório não encontrado", "pasta não encontrada"},
        {"o nome do diretório está vazio", "o nome da pasta está vazio"},
        {"um só diretório", "uma só pasta"},
        {"o diretório do jogo (o dado com -C, ou o atual)",
         "a pasta do jogo (a dada com -C, ou a atual)"},
        {"o diretório do jogo", "a pasta do jogo"},
        {"é um diretório", "é uma pasta"},
        {"neste diretório", "nesta pasta"},
        {", ou um flock)", ")"},
    };
    // Each pair works on the text the pair before it produced, not on the original, so a new
    // phrase must not match words that an earlier pair has put in.
    for (const auto& [linux, windows] : WindowsWords) {
        text = Replaced(text, linux, windows);
    }
#endif
    // Elsewhere than on Windows the text passes through untouched, which lets callers wrap their
    // expected words without asking which system they are on.
    return text;
}

// The fixture is made anew for each row, so each row has a scratch directory of its own and finds
// no backup, picture or half-written file from the row before.
class Welcome : public ::testing::TestWithParam<CliCase> {
  protected:
    // Being a member, it is set up before the test body starts and taken down after it ends, also
    // when an ASSERT leaves the body early.
    testing::ScratchDirectory scratch;
};

// The one body behind all the CliCase tables: it lays out the file the row names, expands the
// arguments, runs the program once, then checks status, standard error, standard output and the
// file. The checks after the run are EXPECTs, so one failing row reports everything that differs
// at once.
TEST_P(Welcome, PrintsExitsAndWritesAsTheRowSays) {
    const CliCase& row = GetParam();
#ifndef _WIN32
    // Root passes the permission checks that stop other users, so the refusal these rows look for
    // has to come from the tool itself. Under an ordinary account the system would refuse first
    // and the row would prove nothing about that.
    if (row.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "checks root's view of a read-only file: run the tests as root";
    }
#endif
    // The bytes the file starts with, kept for the comparison at the end when the row writes
    // nothing. It stays empty for Missing, Pipe and LinkLoop, which are checked in other ways.
    std::vector<std::byte> before;
    switch (row.file) {
        case File::Sample:
        case File::ReadOnlySample:
            before = SampleWith(Original);
            break;
        // Starts from the ordinary sample and spoils one line, so the greeting in the second line
        // shows that the other lines are still read normally.
        case File::ControlBytes:
            before = SampleWith(Original);
            // The first byte of the third line's slot: slots follow each other every 41 bytes, 40
            // columns and one byte between, so the third starts 82 after the first, at 100 + 31 +
            // 82 = 213. The line was blank, so its other 37 columns stay spaces. The rows using
            // this file expect the odd bytes reported as "linha 3".
            before[Marker + 31 + 41 * 2] = std::byte{0x07};
            before[Marker + 31 + 41 * 2 + 1] = std::byte{0x81};
            // This one is a real character, "ç" in Windows-1252, beside two bytes that are shown
            // as escapes. The rows thus check that one line can mix both: "\x07\x81ç" in the plain
            // view, with only the first two spelled out.
            before[Marker + 31 + 41 * 2 + 2] = std::byte{0xE7};
            break;
        case File::NoMarker:
            // A file that can be read and written but holds no message, so that the refusal comes
            // from the search of its contents and not from the file system.
            before = testing::Bytes("no welcome message in here");
            break;
        case File::Missing:
        case File::Pipe:
        case File::LinkLoop:
            break;
    }
    if (row.file == File::Pipe) {
#ifndef _WIN32
        // Opening a pipe for reading normally blocks until somebody opens it for writing, and
        // nobody does here. A tool that opened the name without care would hang, so these rows
        // also check that the run comes back at all. ASSERT, because without the pipe the row
        // would test a missing file.
        ASSERT_EQ(::mkfifo(GameLogicFileName, 0644), 0);
#endif
    } else if (row.file == File::LinkLoop) {
        // The target is the link's own name, which can be created although it leads nowhere.
        // Following it fails with the system's error for too many links, the case the row's
        // message puts into words.
        fs::create_symlink(GameLogicFileName, GameLogicFileName);
    } else if (row.file != File::Missing) {
        WriteNewFile(GameLogicFileName, before);
    }
    if (row.file == File::ReadOnlySample) {
        // Done after the contents are written, since the file could not be filled once it is
        // read-only.
        fs::permissions(GameLogicFileName, fs::perms(0444));
    }
    // Links in the path are resolved because the expected messages hold the resolved path. Where
    // the temporary directory is itself reached through a link, the path as the fixture has it
    // would not match what is printed.
    const std::string dir = fs::canonical(scratch.path()).string();
    std::vector<std::string> arguments;
    for (const auto& argument : row.arguments) {
        // Works on a copy, since GetParam() hands out a constant row; an argument without the
        // placeholder passes through unchanged.
        arguments.push_back(Replaced(argument, "{dir}", dir));
    }

    // The only run of the test. Everything before it prepares the directory and everything after
    // it only looks, so the checks below describe the effect of one command.
    const Ran ran = RunWelcome(arguments, row.process);

    EXPECT_EQ(ran.status, row.status);
    // Joined from the resolved directory and the name, not resolved as a whole: canonical fails on
    // a path that does not exist or that loops, and rows with a missing file or a link loop need
    // the path for their messages too.
    const std::string file = (fs::path(dir) / GameLogicFileName).string();
    const auto expanded = [&dir, &file](const std::string& text) {
        // Fills in the placeholders and then this system's words. "{json-file}" is the path with
        // each backslash doubled, as a JSON string spells it, so on Linux it usually equals
        // "{file}". The three names are distinct with their braces, so replacing one cannot damage
        // another. The words are changed last, on the complete text.
        return InThisSystemsWords(Replaced(
            Replaced(Replaced(text, "{json-file}", Replaced(file, "\\", "\\\\")), "{file}", file),
            "{dir}", dir));
    };
    if (row.errEnds) {
        // Used where the usage text comes before the message, so that a change in the help does
        // not touch the row. An `err` left empty matches whatever was printed, since every text
        // ends with the empty one.
        EXPECT_TRUE(ran.err.ends_with(expanded(row.err))) << ran.err;
    } else {
        EXPECT_EQ(ran.err, expanded(row.err));
    }
    if (row.outContains) {
        // The whole output goes into the failure message, because a failed search by itself would
        // not say what was printed instead.
        EXPECT_NE(ran.out.find(row.out), std::string::npos) << ran.out;
    } else {
        EXPECT_EQ(ran.out, expanded(row.out));
    }
    if (row.file == File::Missing) {
        // A failed run must not create the file it did not find, neither `show` nor `set`.
        EXPECT_FALSE(fs::exists(GameLogicFileName));
    } else if (row.file == File::Pipe) {
        // The refused run must leave the pipe a pipe. Reading it here to compare contents would
        // block, so its kind is all that is checked.
        EXPECT_TRUE(fs::is_fifo(GameLogicFileName));
    } else if (row.file == File::LinkLoop) {
        // Reads the link itself. A check that follows it would run into the same loop as the
        // program did and tell nothing about whether the link is still as it was made.
        EXPECT_EQ(fs::read_symlink(GameLogicFileName), GameLogicFileName);
    } else {
        // The whole file is compared, not just the slots. When the row gives `written`, the
        // expected image is built afresh from those five lines; otherwise the file must equal the
        // bytes it started with.
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
                  row.written ? SampleWith(*row.written) : before);
    }
    // Gives the owner's write permission back and leaves the other bits alone. It comes after the
    // comparisons, so it cannot hide a change of contents.
    if (row.file == File::ReadOnlySample) {
        // Windows removes no read-only file with the scratch folder.
        fs::permissions(GameLogicFileName, fs::perms::owner_write, fs::perm_options::add);
    }
}

// A line of set -v's listing.
std::string Quoted(const std::string& line) {
    // One slot as `set -v` lists it: two spaces, the 40 columns in quotes, a line feed. The quotes
    // make the padding visible, so callers pass the laid-out line, either LayOutLine(text) or 40
    // spaces for an empty one, and not the text as typed.
    return "  \"" + line + "\"\n";
}

// The longest line that fits. This and the strings after it stand above the tables that use them
// on purpose: objects at namespace scope in one file are built from top to bottom, so a table
// placed before a string it copies would read it before it exists.
const std::string Fourty(40, 'x');
// Standard input is a file in these rows: lines may be waiting there.
const std::string FromStandardInputHint =
    "Para ler as linhas da entrada padrão, use \"kelvra-welcome set --from -\".\n";
// Each system's own way to save a text as UTF-8.
#ifdef _WIN32
const std::string SaveAsUtf8 =
    "Salve o texto como UTF-8: no Bloco de Notas, Arquivo → Salvar como, e em Codificação "
    "escolha UTF-8.\n";
#else
// Ends the messages about input that is not valid text, and the rows append it to their own first
// line. The file name in capitals is printed literally; it is no placeholder of the tests.
const std::string SaveAsUtf8 =
    "Salve o texto como UTF-8 (num terminal: iconv -f WINDOWS-1252 -t UTF-8 ARQUIVO > novo.txt; "
    "no Bloco de Notas: Salvar como, Codificação UTF-8).\n";
#endif
// Just the first line of the help, searched for in the output, so the rows that ask for help in
// unusual ways check that it is the help of `set` that came, and do not depend on the rest of its
// text.
const std::string SetHelpStart = "Uso: kelvra-welcome set [opções] [--] LINHA...\n";
// One character past the limit, the smallest length that must be refused. Together with the 40
// above, it pins the limit from both sides.
const std::string FourtyOne(41, 'x');

// Rows that hold on every system.
const std::vector<CliCase> CommandLineCases = {
    // Usage.
    CliCase{.name = "NoArguments",
            .arguments = {},
            .status = 2,
            .err = "\"kelvra-welcome COMANDO --help\" descreve as opções de cada comando.\n"
                   "kelvra-welcome: falta o comando.\n",
            .errEnds = true},
    CliCase{.name = "Help",
            .arguments = {"--help"},
            .out = "Uso: kelvra-welcome [-C DIR] COMANDO [OPÇÕES]\n",
            .outContains = true},
    CliCase{.name = "SetHelp",
            .arguments = {"set", "--help"},
            .out = "Uso: kelvra-welcome set [opções] [--] LINHA...\n",
            .outContains = true},
    CliCase{.name = "Version", .arguments = {"--version"}, .out = "kelvra-welcome 1.0.0\n"},
    CliCase{.name = "UnknownOption",
            .arguments = {"set", "--centro", "a"},
            .status = 2,
            .err = "kelvra-welcome: Opção desconhecida '--centro'.\n"
                   "Uma linha que começa com \"-\" vai depois de \" -- \": kelvra-welcome set -- "
                   "\"--centro\"\nVeja \"kelvra-welcome set --help\".\n"},
    // Any argument that spells no option may be a line, whatever it looks
    // like; standard error stays UTF-8.
    CliCase{.name = "DashedLinesThatLookLikeOptions",
            .arguments = {"set", "-10 pontos"},
            .status = 2,
            .err = "kelvra-welcome: Opção desconhecida '-1'.\nUma linha que começa com \"-\" vai "
                   "depois de \" -- \": kelvra-welcome set -- \"-10 pontos\"\nVeja "
                   "\"kelvra-welcome set --help\".\n"},
    CliCase{.name = "DashedLineWithAnAccent",
            .arguments = {"set", "-é"},
            .status = 2,
            .err = "kelvra-welcome: Opção desconhecida '-é'.\nUma linha que começa com \"-\" vai "
                   "depois de \" -- \": kelvra-welcome set -- \"-é\"\nVeja \"kelvra-welcome set "
                   "--help\".\n"},
    CliCase{.name = "FromTwice",
            .arguments = {"set", "--from", "a.txt", "--from", "b.txt"},
            .status = 2,
            .err = "kelvra-welcome: --from foi dado mais de uma vez; dê uma só fonte.\n"},
    CliCase{.name = "MissingValue",
            .arguments = {"set", "--from"},
            .status = 2,
            .err = "kelvra-welcome: A opção '--from' precisa de um valor.\n"
                   "Veja \"kelvra-welcome set --help\".\n"},
    CliCase{.name = "UnknownCommand",
            .arguments = {"write", "a"},
            .status = 2,
            .err = "cada comando.\nkelvra-welcome: comando desconhecido: write\n",
            .errEnds = true},
    // show.
    CliCase{.name = "ShowSample",
            .arguments = {"show"},
            .out = "\nBem-vindo ao servidor Kelvra!\n\n\n\n"},
    CliCase{.name = "ShowRaw",
            .arguments = {"show", "--raw"},
            .out = std::string(40, ' ') + "\n" + std::string(5, ' ') +
                   "Bem-vindo ao servidor Kelvra!" + std::string(6, ' ') + "\n" +
                   std::string(40, ' ') + "\n" + std::string(40, ' ') + "\n" +
                   std::string(40, ' ') + "\n"},
    CliCase{.name = "ShowReadOnlyFile",
            .arguments = {"show", "-C", "{dir}"},
            .file = File::ReadOnlySample,
            .out = "\nBem-vindo ao servidor Kelvra!\n\n\n\n"},
    CliCase{
        .name = "ShowControlBytes",
        .arguments = {"show"},
        .file = File::ControlBytes,
        .err = "kelvra-welcome: linha 3: tem bytes que não são caracteres, mostrados como "
               "\\xNN; set não grava uma linha assim. \"show --escapes\" mostra todos os bytes "
               "numa forma que \"set --escapes\" grava de volta.\n",
        .out = "\nBem-vindo ao servidor Kelvra!\n\\x07\\x81ç" + std::string(36, ' ') + "\n\n\n"},
    // set.
    // Blanks are written only when asked for by name.
    CliCase{.name = "SetNoLines",
            .arguments = {"set"},
            .status = 2,
            .err = "kelvra-welcome: nenhuma linha dada; nada foi gravado.\nPara gravar cinco "
                   "linhas vazias de propósito, use \"kelvra-welcome set --clear\".\n" +
                   FromStandardInputHint},
    CliCase{.name = "MiddleNoLines",
            .arguments = {"set", "--middle", "-v"},
            .status = 2,
            .err = "kelvra-welcome: nenhuma linha dada; nada foi gravado.\nPara gravar cinco "
                   "linhas vazias de propósito, use \"kelvra-welcome set --clear\".\n" +
                   FromStandardInputHint},
    CliCase{.name = "FromEmptyStandardInput",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: entrada padrão: nenhuma linha; nada foi gravado.\nPara "
                   "gravar cinco linhas vazias de propósito, use \"kelvra-welcome set "
                   "--clear\".\n"},
    CliCase{.name = "Clear", .arguments = {"set", "--clear"}, .written = WelcomeMessage::Lines{}},
    CliCase{.name = "ClearWithLines",
            .arguments = {"set", "--clear", "a"},
            .status = 2,
            .err = "kelvra-welcome: --clear grava cinco linhas vazias; não dê linhas com "
                   "ele.\n"},
    // A source that cannot be read, or that never ends, writes nothing.
    CliCase{.name = "FromClosedStandardInput",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: entrada padrão: não está aberto para leitura; nada foi "
                   "gravado.\n",
            .process = {.closedInput = true}},
    CliCase{.name = "FromMissingFile",
            .arguments = {"set", "--from", "{dir}/nao-existe.txt"},
            .status = 2,
            .err = "kelvra-welcome: {dir}/nao-existe.txt: não existe; nada foi gravado.\n"},
    CliCase{.name = "FromTooMuchInput",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: entrada padrão: passa de 64 KiB, grande demais para uma "
                   "mensagem de cinco linhas; nada foi gravado.\n",
            .process = {.input = std::string(70000, 'a')}},
    // Output that cannot be written is a failure, never a silent success.
    CliCase{.name = "ShowToAClosedOutput",
            .arguments = {"show"},
            .status = 1,
            .err = "kelvra-welcome: erro de escrita na saída padrão: a saída padrão está "
                   "fechada.\n",
            .process = {.closedOutput = true}},
    // ...and once the file is written, the failure says so, with a status of
    // its own.
    CliCase{.name = "SetVerboseToAClosedOutputSaysTheMessageWasWritten",
            .arguments = {"set", "-v", "a"},
            .status = 3,
            .err = "kelvra-welcome: {file}: a mensagem foi gravada; depois, erro de escrita na "
                   "saída padrão: a saída padrão está fechada.\n",
            .written = WelcomeMessage::Lines{"a", "", "", "", ""},
            .process = {.closedOutput = true}},
    // Lines as administrators write them.
    CliCase{.name = "DashedLinesAfterTheDoubleDash",
            .arguments = {"set", "--", "-=[ Kelvra QW ]=-", "--- sem trapaça ---"},
            .err = "kelvra-welcome: linha 2: No jogo, \"ç\" aparece como \"g\" em cor de "
                   "bronze.\n",
            .written = WelcomeMessage::Lines{"-=[ Kelvra QW ]=-",
                                             "--- sem trapa\xE7"
                                             "a ---",
                                             "", "", ""}},
    // What people type by habit is never stored as a line: options count
    // wherever they stand before "--", and so do help requests.
    CliCase{.name = "OptionsAfterTheLines",
            .arguments = {"set", "Olá", "--middle", "-q"},
            .written = WelcomeMessage::Lines{"", "", "Ol\xE1", "", ""}},
    CliCase{.name = "DirectoryAfterTheLine",
            .arguments = {"set", "Bem-vindo", "-C", "{dir}/nao-existe"},
            .status = 1,
            .err = "kelvra-welcome: {dir}/nao-existe: diretório não encontrado; confira o caminho "
                   "dado com -C, o diretório do jogo onde está o qwprogs.dat.\n"},
    CliCase{.name = "DryRunAfterTheLine",
            .arguments = {"set", "Bem-vindo", "--dry-run"},
            .out = "linha 1: \"\" → \"Bem-vindo\"\nlinha 2: \"Bem-vindo ao servidor Kelvra!\" → "
                   "\"\"\n"},
    CliCase{.name = "HelpAfterTheLine",
            .arguments = {"set", "x", "--help"},
            .out = SetHelpStart,
            .outContains = true},
    CliCase{.name = "SlashQuestionMark",
            .arguments = {"set", "/?"},
            .out = SetHelpStart,
            .outContains = true},
    CliCase{.name = "DashQuestionMarkAfterTheLine",
            .arguments = {"set", "x", "-?"},
            .out = SetHelpStart,
            .outContains = true},
    CliCase{.name = "SlashQuestionMarkAlone",
            .arguments = {"/?"},
            .out = "Uso: kelvra-welcome [-C DIR] COMANDO [OPÇÕES]\n",
            .outContains = true},
    CliCase{.name = "ShowDashQuestionMark",
            .arguments = {"show", "-?"},
            .out = "Uso: kelvra-welcome show [opções]\n",
            .outContains = true},
    CliCase{.name = "VersionAfterTheLine",
            .arguments = {"set", "x", "--version"},
            .out = "kelvra-welcome 1.0.0\n"},
    CliCase{.name = "LoneDash",
            .arguments = {"set", "a", "-"},
            .status = 2,
            .err = "kelvra-welcome: \"-\" sozinho não é uma linha. Para ler as linhas da entrada "
                   "padrão, use \"kelvra-welcome set --from -\"; para gravar \"-\" como linha, "
                   "ponha-o depois de \"--\".\n"},
    CliCase{.name = "EverythingAfterTheDoubleDashIsALine",
            .arguments = {"set", "um", "--", "-C", "--dry-run", "-", "/?"},
            .written = WelcomeMessage::Lines{"um", "-C", "--dry-run", "-", "/?"}},
    CliCase{.name = "DashedLineAfterALine",
            .arguments = {"set", "a", "-=[ Kelvra ]=-"},
            .status = 2,
            .err = "kelvra-welcome: Opção desconhecida '-='.\nUma linha que começa com \"-\" "
                   "vai depois de \" -- \": kelvra-welcome set -- \"-=[ Kelvra ]=-\"\n"
                   "Veja \"kelvra-welcome set --help\".\n"},
    CliCase{.name = "ExclusiveViews",
            .arguments = {"show", "--raw", "--as-game"},
            .status = 2,
            .err = "kelvra-welcome: --raw e --as-game não vão juntas; escolha uma.\n"
                   "Veja \"kelvra-welcome show --help\".\n"},
    CliCase{.name = "DashedLineWithoutTheDoubleDash",
            .arguments = {"set", "-=[ Kelvra ]=-"},
            .status = 2,
            .err = "kelvra-welcome: Opção desconhecida '-='.\nUma linha que começa com \"-\" "
                   "vai depois de \" -- \": kelvra-welcome set -- \"-=[ Kelvra ]=-\"\n"
                   "Veja \"kelvra-welcome set --help\".\n"},
    CliCase{.name = "DirectoryBeforeTheCommand",
            .arguments = {"-C", "{dir}", "show"},
            .out = "\nBem-vindo ao servidor Kelvra!\n\n\n\n"},
    CliCase{.name = "DirectoryTwice",
            .arguments = {"-C", "{dir}", "set", "-C", "{dir}", "a"},
            .status = 2,
            .err = "kelvra-welcome: -C foi dado mais de uma vez; dê um só diretório.\n"},
    CliCase{.name = "EmptyDirectory",
            .arguments = {"show", "-C", ""},
            .status = 2,
            .err = "kelvra-welcome: -C \"\": o nome do diretório está vazio.\n"},
    CliCase{.name = "DirectoryThatIsAFile",
            .arguments = {"show", "-C", "{dir}/qwprogs.dat"},
            .status = 1,
            .err = "kelvra-welcome: {dir}/qwprogs.dat: não é um diretório; confira o caminho dado "
                   "com -C, o diretório do jogo onde está o qwprogs.dat.\n"},
    CliCase{.name = "ByteEscapeIsNoText",
            .arguments = {"set", "\\x07abc"},
            .status = 2,
            .err = "kelvra-welcome: linha 1: \"\\x07\" é como show mostra um byte, e set não "
                   "grava esse texto, para que uma linha copiada de show nunca grave quatro "
                   "caracteres no lugar do byte. Para gravar esse byte, escreva o caractere "
                   "U+E007, como o FTE escreve os símbolos do jogo. Com --escapes, \\xNN grava "
                   "o byte.\n"},
    CliCase{.name = "ByteEscapeOfACharacter",
            .arguments = {"set", "ok", "\\x41"},
            .status = 2,
            .err = "kelvra-welcome: linha 2: \"\\x41\" é como show mostra um byte, e set não "
                   "grava esse texto, para que uma linha copiada de show nunca grave quatro "
                   "caracteres no lugar do byte. Para gravar o caractere desse byte, escreva-o "
                   "como ele é: \"A\". Com --escapes, \\xNN grava o byte.\n"},
    // What set would change, and nothing written.
    CliCase{.name = "DryRun",
            .arguments = {"set", "-n", "Olá"},
            .err = "kelvra-welcome: linha 1: No jogo, \"á\" aparece como \"a\" em cor de "
                   "bronze.\n",
            .out = "linha 1: \"\" → \"Olá\"\nlinha 2: \"Bem-vindo ao servidor Kelvra!\" → "
                   "\"\"\n"},
    CliCase{.name = "DryRunOfTheSameLines",
            .arguments = {"set", "--dry-run", "", "Bem-vindo ao servidor Kelvra!"},
            .out = "nada mudaria.\n"},
    CliCase{
        .name = "SameLinesVerbose",
        .arguments = {"set", "-v", "", "Bem-vindo ao servidor Kelvra!"},
        .out = "{file}: a mensagem já é esta; nada foi gravado.\n" + Quoted(std::string(40, ' ')) +
               Quoted(LayOutLine("Bem-vindo ao servidor Kelvra!")) + Quoted(std::string(40, ' ')) +
               Quoted(std::string(40, ' ')) + Quoted(std::string(40, ' '))},
    // For scripts.
    CliCase{.name = "ShowJson",
            .arguments = {"show", "--json"},
            .out =
                "{\n  \"escaped\": [\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    "
                "\"\",\n    \"\",\n    \"\"\n  ],\n  \"file\": \"{json-file}\",\n  \"lines\": "
                "[\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    \"\",\n    \"\",\n    "
                "\"\"\n  ],\n  \"warnings\": []\n}\n"},
    CliCase{.name = "SetJson",
            .arguments = {"set", "--json", "-q", "ação"},
            .out =
                "{\n  \"before\": [\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    "
                "\"\",\n    \"\",\n    "
                "\"\"\n  ],\n  \"before_escaped\": [\n    \"\",\n    \"Bem-vindo ao servidor "
                "Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  "
                "\"changed\": true,\n  \"escaped\": [\n    \"a\\\\sgc\\\\so\",\n    "
                "\"\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  \"file\": \"{json-file}\",\n  "
                "\"lines\": [\n    \"ação\",\n    \"\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  "
                "\"warnings\": [\n    \"linha 1: No jogo, \\\"ç\\\" aparece como \\\"g\\\" em cor "
                "de bronze.\"\n  ],\n  \"written\": true\n}\n",
            .written = WelcomeMessage::Lines{"a\xE7\xE3o", "", "", "", ""}},
    // Unchanged, a real set writes nothing, and says so: "written" is the
    // change's own outcome, not worked out again.
    CliCase{.name = "SetJsonOfTheSameLines",
            .arguments = {"set", "--json", "", "Bem-vindo ao servidor Kelvra!"},
            .out = "{\n  \"before\": [\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    "
                   "\"\",\n    \"\",\n    "
                   "\"\"\n  ],\n  \"before_escaped\": [\n    \"\",\n    \"Bem-vindo ao servidor "
                   "Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  "
                   "\"changed\": false,\n  \"escaped\": [\n    \"\",\n    \"Bem-vindo ao "
                   "servidor Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  \"file\": "
                   "\"{json-file}\",\n  \"lines\": [\n    \"\",\n    \"Bem-vindo ao servidor "
                   "Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  "
                   "\"warnings\": [],\n  "
                   "\"written\": false\n}\n"},
    CliCase{.name = "SetJsonDryRunOfTheSameLines",
            .arguments = {"set", "--json", "-n", "", "Bem-vindo ao servidor Kelvra!"},
            .out = "{\n  \"before\": [\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    "
                   "\"\",\n    \"\",\n    "
                   "\"\"\n  ],\n  \"before_escaped\": [\n    \"\",\n    \"Bem-vindo ao servidor "
                   "Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  "
                   "\"changed\": false,\n  \"escaped\": [\n    \"\",\n    \"Bem-vindo ao "
                   "servidor Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  \"file\": "
                   "\"{json-file}\",\n  \"lines\": [\n    \"\",\n    \"Bem-vindo ao servidor "
                   "Kelvra!\",\n    \"\",\n    \"\",\n    \"\"\n  ],\n  \"waited\": false,\n  "
                   "\"warnings\": [],\n  "
                   "\"written\": false\n}\n"},
    CliCase{.name = "SetOneLine",
            .arguments = {"set", "Olá"},
            .err = "kelvra-welcome: linha 1: No jogo, \"á\" aparece como \"a\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"Ol\xE1", "", "", "", ""}},
    CliCase{.name = "SetOneLineMiddle",
            .arguments = {"set", "--middle", "Olá"},
            .err = "kelvra-welcome: linha 1: No jogo, \"á\" aparece como \"a\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "", "Ol\xE1", "", ""}},
    CliCase{.name = "SetTwoLinesMiddle",
            .arguments = {"set", "--middle", "Bem-vindo!", "Regras: sem trapaça"},
            .err = "kelvra-welcome: linha 2: No jogo, \"ç\" aparece como \"g\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "Bem-vindo!",
                                             "Regras: sem trapa\xE7"
                                             "a",
                                             "", ""}},
    CliCase{.name = "SetThreeLines",
            .arguments = {"set", "um", "  dois", "três"},
            .err = "kelvra-welcome: linha 3: No jogo, \"ê\" aparece como \"j\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"um", "  dois", "tr\xEAs", "", ""}},
    CliCase{.name = "SetThreeLinesMiddle",
            .arguments = {"set", "--middle", "um", "dois", "três"},
            .err = "kelvra-welcome: linha 3: No jogo, \"ê\" aparece como \"j\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "um", "dois", "tr\xEAs", ""}},
    CliCase{.name = "SetFourLinesMiddle",
            .arguments = {"set", "--middle", "1", "2", "3", "4"},
            .written = WelcomeMessage::Lines{"1", "2", "3", "4", ""}},
    CliCase{.name = "SetFiveLines",
            .arguments = {"set", "--middle", "1", "2", "€", "4", Fourty},
            .err = "kelvra-welcome: linha 3: No jogo, \"€\" aparece como um símbolo do "
                   "próprio jogo (\"├\").\n",
            .written = WelcomeMessage::Lines{"1", "2", "\x80", "4", Fourty}},
    CliCase{.name = "SetFiveLinesVerbose",
            .arguments = {"set", "-v", "a", "", "", "", "e"},
            .out = "{file}\n" + Quoted(LayOutLine("a")) + Quoted(std::string(40, ' ')) +
                   Quoted(std::string(40, ' ')) + Quoted(std::string(40, ' ')) +
                   Quoted(LayOutLine("e")) +
                   "O servidor lê a mensagem nova no próximo carregamento de mapa (o comando\nmap "
                   "no console dele, ou por rcon, faz isso já); reiniciar também serve, mas\n"
                   "derruba os jogadores.\n",
            .written = WelcomeMessage::Lines{"a", "", "", "", "e"}},
    CliCase{.name = "QuietWarnsOfNothing",
            .arguments = {"set", "--quiet", "Olá", "ação"},
            .written = WelcomeMessage::Lines{"Ol\xE1", "a\xE7\xE3o", "", "", ""}},
    CliCase{.name = "PlainTakesTheAccentsOff",
            .arguments = {"set", "--plain", "Olá, ação!", "É PROIBIDO", "Ærø €uro “q” œ ß"},
            .written = WelcomeMessage::Lines{"Ola, acao!", "E PROIBIDO", "AEro EURuro \"q\" oe ss",
                                             "", ""}},
    CliCase{.name = "PlainRefusesWhatHasNoPlainForm",
            .arguments = {"set", "--plain", "30°"},
            .status = 2,
            .err = "kelvra-welcome: linha 1: O caractere \"°\" (U+00B0) não tem forma em "
                   "letras simples (ASCII).\n"},
    CliCase{.name = "ShowAsTheGameDrawsIt",
            .arguments = {"show", "--as-game"},
            .file = File::ControlBytes,
            .out = "\n     Bem-vindo ao servidor Kelvra!\n▪─" + std::string(BronzeMark) + "g" +
                   BronzeMark + "\n\n\n",
            .process = InAUtf8Locale()},
#ifndef _WIN32
    // A terminal whose character set is ASCII alone: ASCII look-alikes, and
    // no marks, which it could not draw.
    CliCase{.name = "ShowAsTheGameDrawsItInAscii",
            .arguments = {"show", "--as-game"},
            .file = File::ControlBytes,
            .out = "\n     Bem-vindo ao servidor Kelvra!\n?-g\n\n\n",
            .process = {.environment = std::vector<std::string>{"LC_ALL=C"}}},
#endif
    CliCase{.name = "SetSixLines",
            .arguments = {"set", "1", "2", "3", "4", "5", "6"},
            .status = 2,
            .err = "kelvra-welcome: são 6 linhas; a mensagem tem no máximo 5.\n"},
    CliCase{.name = "FortyOneCharacters",
            .arguments = {"set", "ok", FourtyOne},
            .status = 2,
            .err = "kelvra-welcome: linha 2: tem 41 caracteres; o máximo é 40.\n"},
    // 39 letters and a decomposed "é" are 40 characters once composed.
    CliCase{.name = "DecomposedAccent",
            .arguments = {"set", "-q", std::string(39, 'x') + "e\xCC\x81"},
            .written = WelcomeMessage::Lines{std::string(39, 'x') + "\xE9", "", "", "", ""}},
    CliCase{.name = "NoWindows1252Code",
            .arguments = {"set", "a", "日本"},
            .status = 2,
            .err = "kelvra-welcome: linha 2: O caractere \"日\" (U+65E5) não existe no "
                   "conjunto de caracteres da mensagem (Windows-1252).\n"},
    CliCase{.name = "Tab",
            .arguments = {"set", "a\tb"},
            .status = 2,
            .err = "kelvra-welcome: linha 1: O caractere de controle U+0009 não pode ser "
                   "gravado na mensagem.\n"},
    // --from.
    CliCase{.name = "FromStandardInputWithCrLf",
            .arguments = {"set", "--middle", "--from", "-"},
            .written = WelcomeMessage::Lines{"", "Bem-vindo", "ao servidor", "", ""},
            .process = {.input = "Bem-vindo\r\nao servidor\r\n"}},
    CliCase{.name = "FromStandardInputKeepsOneEmptyLastLine",
            .arguments = {"set", "--from", "-"},
            .written = WelcomeMessage::Lines{"a", "", "c", "", ""},
            .process = {.input = "a\n\nc\n\n"}},
    CliCase{
        .name = "FromInvalidUtf8",
        .arguments = {"set", "--from", "-"},
        .status = 2,
        .err = "kelvra-welcome: entrada padrão: linha 2, byte 5: não é texto UTF-8.\n" + SaveAsUtf8,
        .process = {.input = "certo\nol\xC3\xA1\xFF\n"}},
    // Text as editors save it: Notepad's byte-order mark, PowerShell's
    // UTF-16.
    CliCase{.name = "FromUtf8WithAByteOrderMark",
            .arguments = {"set", "-q", "--from", "-"},
            .written = WelcomeMessage::Lines{"Ol\xE1", "mundo", "", "", ""},
            .process = {.input = "\xEF\xBB\xBFOlá\r\nmundo\r\n"}},
    CliCase{.name = "FromUtf16LittleEndian",
            .arguments = {"set", "-q", "--from", "-"},
            .written = WelcomeMessage::Lines{"Ol\xE1 \x80", "", "", "", ""},
            .process = {.input = std::string("\xFF\xFEO\0l\0\xE1\0 \0\xAC\x20\r\0\n\0", 16)}},
    CliCase{.name = "FromUtf16BigEndian",
            .arguments = {"set", "-q", "--from", "-"},
            .written = WelcomeMessage::Lines{"Ol\xE1", "", "", "", ""},
            .process = {.input = std::string("\xFE\xFF\0O\0l\0\xE1\0\n", 10)}},
    CliCase{.name = "FromUtf16WithALoneSurrogate",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: entrada padrão, byte 5: não é texto UTF-16.\n" + SaveAsUtf8,
            .process = {.input = std::string("\xFF\xFEO\0\x00\xD8l\0", 8)}},
    CliCase{
        .name = "FromWindows1252Text",
        .arguments = {"set", "--from", "-"},
        .status = 2,
        .err = "kelvra-welcome: entrada padrão: linha 1, byte 3: não é texto UTF-8.\n" + SaveAsUtf8,
        .process = {.input = "Ol\xE1\n"}},
    CliCase{.name = "FromAndLines",
            .arguments = {"set", "--from", "-", "a"},
            .status = 2,
            .err = "kelvra-welcome: as linhas vêm de --from ou da linha de comando, não de "
                   "ambos.\n"},
    // The file.
    CliCase{.name = "MissingDirectory",
            .arguments = {"set", "-C", "{dir}/nao-existe", "a"},
            .status = 1,
            .err = "kelvra-welcome: {dir}/nao-existe: diretório não encontrado; confira o caminho "
                   "dado com -C, o diretório do jogo onde está o qwprogs.dat.\n"},
    CliCase{.name = "MissingFile",
            .arguments = {"show"},
            .file = File::Missing,
            .status = 1,
            .err = "kelvra-welcome: {file}: File not found. Confira o diretório do jogo (o dado "
                   "com -C, ou o atual).\n"},
    CliCase{.name = "NoMarker",
            .arguments = {"set", "a"},
            .file = File::NoMarker,
            .status = 1,
            .err = "kelvra-welcome: {file}: O arquivo \"qwprogs.dat\" não contém mensagem de "
                   "boas-vindas que possa ser alterada.\n"},
    CliCase{.name = "ReadOnlyFileUnprivileged",
            .arguments = {"set", "a"},
            .file = File::ReadOnlySample,
            .status = 1,
            .err = "kelvra-welcome: {file}: File access denied.\n",
            .process = {.unprivileged = true}},
    // A dry run reads only, and tells what a real run would meet.
    CliCase{.name = "DryRunOfAReadOnlyFile",
            .arguments = {"set", "-n", "-q", "Olá"},
            .file = File::ReadOnlySample,
            .status = 1,
            .err = "kelvra-welcome: {file}: File access denied. Um set de verdade seria recusado "
                   "assim; nada foi gravado.\n",
            .out = "linha 1: \"\" → \"Olá\"\nlinha 2: \"Bem-vindo ao servidor Kelvra!\" → "
                   "\"\"\n",
            .process = {.unprivileged = true}},
    // With --json, a failure is one JSON object too.
    CliCase{.name = "ShowJsonOfAMissingFile",
            .arguments = {"show", "--json"},
            .file = File::Missing,
            .status = 1,
            .err = "kelvra-welcome: {file}: File not found. Confira o diretório do jogo (o dado "
                   "com -C, ou o atual).\n",
            .out = "{\n  \"error\": \"file\",\n  \"file\": \"{json-file}\",\n  \"message\": "
                   "\"{json-file}: File not found. Confira o diretório do jogo (o dado com -C, ou "
                   "o atual).\",\n  \"status\": 1,\n  "
                   "\"written\": false\n}\n"},
    CliCase{.name = "SetJsonWithoutLines",
            .arguments = {"set", "--json"},
            .status = 2,
            .err = "kelvra-welcome: nenhuma linha dada; nada foi gravado.\nPara gravar cinco "
                   "linhas vazias de propósito, use \"kelvra-welcome set --clear\".\n" +
                   FromStandardInputHint,
            .out = "{\n  \"error\": \"usage\",\n  \"message\": \"nenhuma linha dada; nada foi "
                   "gravado.\\nPara gravar cinco linhas vazias de propósito, use "
                   "\\\"kelvra-welcome set --clear\\\".\\nPara ler as linhas da entrada padrão, "
                   "use \\\"kelvra-welcome set --from -\\\".\",\n  \"status\": 2,\n  "
                   "\"written\": false\n}\n"},
    CliCase{.name = "SetJsonDryRunOfAReadOnlyFile",
            .arguments = {"set", "--json", "-n", "a"},
            .file = File::ReadOnlySample,
            .status = 1,
            .err = "kelvra-welcome: {file}: File access denied. Um set de verdade seria recusado "
                   "assim; nada foi gravado.\n",
            .out = "{\n  \"error\": \"file\",\n  \"file\": \"{json-file}\",\n  \"message\": "
                   "\"{json-file}: File access denied. Um set de verdade seria recusado assim; "
                   "nada foi gravado.\",\n  \"status\": 1,\n  \"written\": false\n}\n",
            .process = {.unprivileged = true}},
    // An unset variable does not blank the message; --clear does, and so
    // does a source of five lines, a whole message as show prints it.
    CliCase{.name = "EmptyVariable",
            .arguments = {"set", ""},
            .status = 2,
            .err = "kelvra-welcome: a linha dada está vazia (uma variável vazia?); nada foi "
                   "gravado.\nPara gravar cinco linhas vazias de propósito, use \"kelvra-welcome "
                   "set --clear\".\n"},
    CliCase{.name = "EveryLineEmpty",
            .arguments = {"set", "--middle", "", ""},
            .status = 2,
            .err = "kelvra-welcome: todas as linhas dadas estão vazias (uma variável vazia?); nada "
                   "foi gravado.\nPara gravar cinco linhas vazias de propósito, use "
                   "\"kelvra-welcome set --clear\".\n"},
    CliCase{.name = "EmptyLineFromASource",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: a linha dada está vazia (uma variável vazia?); nada foi "
                   "gravado.\nPara gravar cinco linhas vazias de propósito, use \"kelvra-welcome "
                   "set --clear\".\n",
            .process = {.input = "\n"}},
    CliCase{.name = "FiveEmptyLinesFromASource",
            .arguments = {"set", "--from", "-"},
            .written = WelcomeMessage::Lines{"", "", "", "", ""},
            .process = {.input = "\n\n\n\n\n"}},
    // A Windows habit is never a line: an option spelled with a slash is
    // refused, in any letter case; after "--" it is a line.
    CliCase{.name = "SlashOptionIsNoLine",
            .arguments = {"set", "/dry-run", "Olá mundo"},
            .status = 2,
            .err = "kelvra-welcome: \"/dry-run\" escreve a opção --dry-run como no Windows; aqui "
                   "as opções começam com \"-\": use --dry-run ou -n. Para gravar \"/dry-run\" "
                   "como linha, ponha-a depois de \"--\".\nVeja \"kelvra-welcome set --help\".\n"},
    CliCase{.name = "SlashOptionAfterTheLines",
            .arguments = {"set", "Nova mensagem", "/BACKUP=simple"},
            .status = 2,
            .err = "kelvra-welcome: \"/BACKUP=simple\" escreve a opção --backup como no Windows; "
                   "aqui as opções começam com \"-\": use --backup. Para gravar "
                   "\"/BACKUP=simple\" como linha, ponha-a depois de \"--\".\nVeja "
                   "\"kelvra-welcome set --help\".\n"},
    CliCase{.name = "SlashShortOptionOfShow",
            .arguments = {"show", "/c", "."},
            .status = 2,
            .err = "kelvra-welcome: \"/c\" escreve a opção --directory como no Windows; aqui as "
                   "opções começam com \"-\": use --directory ou -C.\nVeja \"kelvra-welcome show "
                   "--help\".\n"},
    // Abbreviated as getopt takes a long option, a slash option is refused
    // alike.
    CliCase{.name = "SlashAbbreviatedOption",
            .arguments = {"set", "/dry", "Oi"},
            .status = 2,
            .err = "kelvra-welcome: \"/dry\" escreve a opção --dry-run como no Windows; aqui "
                   "as opções começam com \"-\": use --dry-run ou -n. Para gravar \"/dry\" "
                   "como linha, ponha-a depois de \"--\".\nVeja \"kelvra-welcome set --help\".\n"},
    CliCase{.name = "SlashAbbreviatedJson",
            .arguments = {"set", "Oi", "/jso"},
            .status = 2,
            .err = "Para gravar \"/jso\" como linha, ponha-a depois de \"--\".\nVeja "
                   "\"kelvra-welcome set --help\".\n",
            .errEnds = true},
    CliCase{.name = "AbbreviatedJsonFailsInJson",
            .arguments = {"set", "--jso", "--bogus"},
            .status = 2,
            .err = "Veja \"kelvra-welcome set --help\".\n",
            .out = "\"error\": \"usage\"",
            .outContains = true,
            .errEnds = true},
    CliCase{.name = "HelpInJsonBeforeTheCommand",
            .arguments = {"--help", "--json"},
            .out = "\"help\": \"Uso: kelvra-welcome [-C DIR] COMANDO",
            .outContains = true},
    CliCase{.name = "VersionInJsonBeforeTheCommand",
            .arguments = {"--version", "--json"},
            .out = "\"version\": \"kelvra-welcome ",
            .outContains = true},
    CliCase{.name = "JsonBeforeTheCommand",
            .arguments = {"--json", "show"},
            .status = 2,
            .err = "kelvra-welcome: --json vai depois do comando: kelvra-welcome show --json, ou "
                   "set --json.\nVeja \"kelvra-welcome --help\".\n",
            .out = "\"error\": \"usage\"",
            .outContains = true},
    // A failure's JSON carries the warnings of the lines checked before it.
    CliCase{.name = "FailureJsonKeepsTheWarnings",
            .arguments = {"set", "--json", "-q", "Olá"},
            .file = File::NoMarker,
            .status = 1,
            .err = "kelvra-welcome: {file}: O arquivo \"qwprogs.dat\" não contém mensagem de "
                   "boas-vindas que possa ser alterada.\n",
            .out = "\"warnings\": [\n    \"linha 1: No jogo, \\\"á\\\" aparece como",
            .outContains = true},
    // The waiting notice writes "2,5 s": -w takes the decimal comma too.
    CliCase{.name = "WaitWithADecimalComma",
            .arguments = {"set", "-w", "1,5", "Oi"},
            .written = WelcomeMessage::Lines{"Oi", "", "", "", ""}},
    CliCase{.name = "SlashLineAfterDoubleDash",
            .arguments = {"set", "-q", "--", "/backup", "/quit"},
            .written = WelcomeMessage::Lines{"/backup", "/quit", "", "", ""}},
    CliCase{.name = "SlashThatIsNoOption",
            .arguments = {"set", "/quit", "/", "a/b"},
            .written = WelcomeMessage::Lines{"/quit", "/", "a/b", "", ""}},
    CliCase{.name = "CommandInAnotherLetterCase",
            .arguments = {"SHOW"},
            .status = 2,
            .err = "kelvra-welcome: comando desconhecido: SHOW; os comandos se escrevem em "
                   "minúsculas: show.\nVeja \"kelvra-welcome show --help\".\n"},
    // The game's glyphs, in QuakeC's escapes.
    CliCase{.name = "ShowEscapes",
            .arguments = {"show", "--escapes"},
            .file = File::ControlBytes,
            .out = "\nBem-vindo ao servidor Kelvra!\n\\x07\\x81\\sg\\s" + std::string(36, ' ') +
                   "\n\n\n"},
    CliCase{.name = "ShowJsonCarriesTheEscapedLines",
            .arguments = {"show", "--json"},
            .file = File::ControlBytes,
            .err = "kelvra-welcome: linha 3: tem bytes que não são caracteres, mostrados como "
                   "\\xNN; set não grava uma linha assim. \"show --escapes\" mostra todos os "
                   "bytes numa forma que \"set --escapes\" grava de volta.\n",
            .out = "\"escaped\": [\n    \"\",\n    \"Bem-vindo ao servidor Kelvra!\",\n    "
                   "\"\\\\x07\\\\x81\\\\sg\\\\s" +
                   std::string(36, ' ') + "\",",
            .outContains = true},
    CliCase{.name = "ShowEscapesAndAsGameTogether",
            .arguments = {"show", "--escapes", "--as-game"},
            .status = 2,
            .err = "kelvra-welcome: --escapes e --as-game não vão juntas; escolha uma.\nVeja "
                   "\"kelvra-welcome show --help\".\n"},
    CliCase{.name = "ShowAsTheGameDrawsItInFte",
            .arguments = {"show", "--as-game", "--client=FTE"},
            .file = File::ControlBytes,
            .out = "\n     Bem-vindo ao servidor Kelvra!\n▪─" + std::string(BronzeMark) + "g" +
                   BronzeMark + "\n\n\n",
            .process = InAUtf8Locale()},
    CliCase{.name = "ClientWithoutTheGameView",
            .arguments = {"show", "--client", "fte"},
            .status = 2,
            .err = "kelvra-welcome: --client vale só com --as-game ou --picture.\nVeja "
                   "\"kelvra-welcome show --help\".\n"},
    // The picture's options are checked before the file is read.
    CliCase{.name = "ScaleWithoutPicture",
            .arguments = {"show", "--scale", "3"},
            .status = 2,
            .err = "kelvra-welcome: --scale vale só com --picture.\nVeja \"kelvra-welcome show "
                   "--help\".\n"},
    CliCase{.name = "GameDataWithoutPicture",
            .arguments = {"set", "--game-data", "pak0.pak", "Oi"},
            .status = 2,
            .err = "kelvra-welcome: --game-data vale só com --picture.\nVeja \"kelvra-welcome set "
                   "--help\".\n"},
    CliCase{.name = "ScaleOutOfRange",
            .arguments = {"show", "--picture", "m.png", "--scale", "9"},
            .status = 2,
            .err = "kelvra-welcome: --scale=9: a escala é um número inteiro de 1 a 8.\nVeja "
                   "\"kelvra-welcome show --help\".\n"},
    CliCase{.name = "ScaleNotANumber",
            .arguments = {"set", "--picture=m.png", "--scale=2x", "Oi"},
            .status = 2,
            .err = "kelvra-welcome: --scale=2x: a escala é um número inteiro de 1 a 8.\nVeja "
                   "\"kelvra-welcome set --help\".\n"},
    CliCase{.name = "PictureToStandardOutputWithJson",
            .arguments = {"show", "--picture", "-", "--json"},
            .status = 2,
            .out = "\"error\": \"usage\"",
            .outContains = true,
            .errEnds = true},
    CliCase{.name = "PictureOverTheGameFile",
            .arguments = {"set", "--picture", "qwprogs.dat", "Oi"},
            .status = 3,
            .err = "kelvra-welcome: {file}: a imagem não foi gravada: é o próprio "
                   "qwprogs.dat. A mensagem já estava gravada.\n",
            .written = WelcomeMessage::Lines{"Oi", "", "", "", ""}},
    CliCase{.name = "UnknownClient",
            .arguments = {"show", "--as-game", "--client", "quakespasm"},
            .status = 2,
            .err = "kelvra-welcome: --client=quakespasm: o cliente é ezquake ou fte.\nVeja "
                   "\"kelvra-welcome show --help\".\n"},
    CliCase{
        .name = "SetEscapes",
        .arguments = {"set", "--escapes", "--middle", "\\[KTX\\] \\sBem-vindo\\s", "\\<\\-\\-\\>"},
        .written = WelcomeMessage::Lines{"", "\x10KTX\x11 \xc2\xe5\xed\xad\xf6\xe9\xee\xe4\xef",
                                         "\x1d\x1e\x1e\x1f", "", ""}},
    // Without --escapes a backslash is one.
    CliCase{.name = "BackslashWithoutEscapes",
            .arguments = {"set", "a\\[b\\s"},
            .written = WelcomeMessage::Lines{"a\\[b\\s", "", "", "", ""}},
    CliCase{.name = "MalformedEscape",
            .arguments = {"set", "--escapes", "ok", "a\\qb"},
            .status = 2,
            .err = "kelvra-welcome: linha 2: \"\\q\" não é um código de escape; os códigos são "
                   "\\[ \\] \\0 a \\9 \\. \\< \\- \\> \\( \\= \\) \\+ \\s \\b \\xHH "
                   "\\{NNN} \\{xHH} \\uHHHH \\UHHHHHHHH \\\\ \\n.\n"},
    CliCase{.name = "EscapesCountInBytes",
            .arguments = {"set", "--escapes", "x\\{x9d}" + std::string(38, 'y'), Fourty + "\\<"},
            .status = 2,
            .err = "kelvra-welcome: linha 2: tem 41 bytes depois de lidos os códigos de escape; o "
                   "máximo é 40.\n"},
    CliCase{.name = "EscapesKeepTheCharacterRule",
            .arguments = {"set", "--escapes", "\\[日\\]"},
            .status = 2,
            .err = "kelvra-welcome: linha 1: O caractere \"日\" (U+65E5) não existe no conjunto "
                   "de caracteres da mensagem (Windows-1252).\n"},
    CliCase{.name = "NulEndsTheMessageInTheGame",
            .arguments = {"set", "--escapes", "a\\x00b", "c"},
            .err = "kelvra-welcome: linha 1: o byte 0x00 termina o texto no jogo: o resto desta "
                   "linha e as linhas abaixo dela não aparecem.\n",
            .written = WelcomeMessage::Lines{std::string("a\0b", 3), "c", "", "", ""}},
    CliCase{.name = "LineFeedBreaksTheLineInTheGame",
            .arguments = {"set", "--escapes", "a\\nb"},
            .err = "kelvra-welcome: linha 1: o byte 0x0A (\\n) quebra a linha no jogo: o texto "
                   "depois dele aparece numa linha nova, e a mensagem fica com mais linhas.\n",
            .written = WelcomeMessage::Lines{"a\nb", "", "", "", ""}},
    CliCase{.name = "SetJsonCarriesTheEscapedLinesAndTheWarnings",
            .arguments = {"set", "--json", "-q", "--escapes", "\\sOl\\s&r"},
            .out = "  \"escaped\": [\n    \"\\\\sOl\\\\s&r\",\n    \"\",\n",
            .outContains = true,
            .written = WelcomeMessage::Lines{"\xcf\xec&r", "", "", "", ""}},
    CliCase{.name = "BackupOfAnUnknownKind",
            .arguments = {"set", "--backup=todas", "a"},
            .status = 2,
            .err = "kelvra-welcome: --backup=todas: o tipo de cópia é numbered, existing, "
                   "simple ou none.\nVeja \"kelvra-welcome set --help\".\n"},
};

// Each row becomes a test of its own, for example
// CommandLines/Welcome.PrintsExitsAndWritesAsTheRowSays/ShowRaw, and can be run alone with a
// filter. The last argument takes the name from the row; without it the tests would be numbered
// and would change names when a row is inserted.
INSTANTIATE_TEST_SUITE_P(CommandLines, Welcome, ::testing::ValuesIn(CommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour codes: the clients read them, so they take columns but no cell.
// Stored as typed all the same.
// The warning of a line that its codes set off the centre, by `cells`.
std::string OffCentre(int line, int cells, const std::string& client) {
    // The number is the difference between two paddings. "&cf00Vermelho&r" has 15 columns and is
    // stored after (40 - 15) / 2 = 12 spaces; the 8 cells that are drawn would need 16, so the
    // line is 4 cells to the left. One cell takes the singular "célula". The client is "FTE" in
    // the sentence but stays "fte" in the option, as it is typed there.
    return "kelvra-welcome: linha " + std::to_string(line) + ": com os códigos, no " +
           (client == "fte" ? std::string("FTE") : client) + " a linha fica " +
           std::to_string(cells) + (cells == 1 ? " célula" : " células") +
           " à esquerda do centro; \"set --centre-as " + client +
           "\" a centra como ele a desenha.\n";
}

// The middle of the warning for a code that takes no cell on the screen. It begins with " colunas"
// because the row puts the count before it, and ends with "e " because the row adds the quoted
// code and the rest. "^^" draws one cell, so its row spells out the sentence in full instead.
const std::string ColourCodeWords =
    " colunas na linha e nenhuma na tela, então a linha não aparece centrada, e ";
// What these rows pin down: the line is stored as typed, codes included, and each code is warned
// of before one last line about the centring. Codes count towards the length, so 5 columns of code
// and 38 letters are 43 and refused. With --centre-as, the expected line is given complete, as 16
// + 15 + 9 = 40 columns for ezquake and 17 + 8 + 15 = 40 for FTE.
const std::vector<CliCase> ColourCodeCases = {
    CliCase{.name = "EzquakeColour",
            .arguments = {"set", "&cf00Vermelho&r"},
            .err = "kelvra-welcome: linha 1: \"&cf00\" é um código de cor do ezquake e do FTE: "
                   "ocupa 5" +
                   ColourCodeWords +
                   "\"&cf00\" não aparece como texto.\n"
                   "kelvra-welcome: linha 1: \"&r\" é um código de cor do ezquake e do FTE: ocupa "
                   "2" +
                   ColourCodeWords + "\"&r\" não aparece como texto.\n" +
                   OffCentre(1, 4, "ezquake"),
            .written = WelcomeMessage::Lines{"&cf00Vermelho&r", "", "", "", ""}},
    // Centred as ezquake draws it: 8 cells, 16 spaces before them.
    CliCase{.name = "CentredAsEzquakeDrawsIt",
            .arguments = {"set", "-q", "--centre-as", "ezquake", "&cf00Vermelho&r"},
            .written = WelcomeMessage::Lines{std::string(16, ' ') + "&cf00Vermelho&r" +
                                                 std::string(9, ' '),
                                             "", "", "", ""}},
    CliCase{.name = "CentreAsAnotherClient",
            .arguments = {"set", "--centre-as=quakespasm", "a"},
            .status = 2,
            .err = "kelvra-welcome: --centre-as=quakespasm: o cliente é ezquake ou fte.\nVeja "
                   "\"kelvra-welcome set --help\".\n"},
    CliCase{.name = "AmpersandRInAWord",
            .arguments = {"set", "ok", "rock&roll"},
            .err = "kelvra-welcome: linha 2: \"&r\" é um código de cor do ezquake e do FTE: ocupa "
                   "2" +
                   ColourCodeWords + "\"&r\" não aparece como texto.\n" +
                   OffCentre(2, 1, "ezquake"),
            .written = WelcomeMessage::Lines{"ok", "rock&roll", "", "", ""}},
    CliCase{.name = "FteColour",
            .arguments = {"set", "^1Kelvra"},
            .err = "kelvra-welcome: linha 1: \"^1\" é um código de cor do FTE: ocupa 2" +
                   ColourCodeWords + "\"^1\" não aparece como texto.\n" + OffCentre(1, 1, "fte"),
            .written = WelcomeMessage::Lines{"^1Kelvra", "", "", "", ""}},
    CliCase{
        .name = "CentredAsFteDrawsIt",
        .arguments = {"set", "-q", "--centre-as=FTE", "^1Kelvra"},
        .written = WelcomeMessage::Lines{std::string(17, ' ') + "^1Kelvra" + std::string(15, ' '),
                                         "", "", "", ""}},
    // A line that fits only without its codes: the refusal says they count.
    CliCase{.name = "CodesCountInTheLength",
            .arguments = {"set", "&cf00" + std::string(38, 'x')},
            .status = 2,
            .err = "kelvra-welcome: linha 1: tem 43 caracteres; o máximo é 40. Os códigos de cor "
                   "contam: ocupam 5 colunas na linha, mesmo sem aparecer na tela.\n"},
    CliCase{.name = "NoCodes",
            .arguments = {"set", "R&B ^ & ^q &c12 &cxyz", "5^"},
            .written = WelcomeMessage::Lines{"R&B ^ & ^q &c12 &cxyz", "5^", "", "", ""}},
    CliCase{.name = "FteMarkup",
            .arguments = {"set", "-n", "Kelvra^b 1^^2"},
            .err = "kelvra-welcome: linha 1: \"^b\" é um código do FTE que faz o texto piscar: "
                   "ocupa 2 colunas na linha e nenhuma na tela, então a linha não aparece "
                   "centrada, e \"^b\" não aparece como texto.\nkelvra-welcome: linha 1: \"^^\" é "
                   "como o FTE escreve \"^\": ocupa 2 colunas na linha e uma na tela, então a "
                   "linha não aparece centrada, e \"^^\" não aparece como texto.\n" +
                   OffCentre(1, 2, "fte"),
            .out =
                "linha 1: \"\" → \"Kelvra^b 1^^2\"\nlinha 2: \"Bem-vindo ao servidor Kelvra!\" → "
                "\"\"\n"},
    CliCase{.name = "QuietColourCodes",
            .arguments = {"set", "-q", "&cf00Vermelho"},
            .written = WelcomeMessage::Lines{"&cf00Vermelho", "", "", "", ""}},
    CliCase{.name = "JsonListsColourCodes",
            .arguments = {"set", "--json", "-q", "^1Kelvra"},
            .out = "\"warnings\": [\n    \"linha 1: \\\"^1\\\" é um código de cor do FTE",
            .outContains = true,
            .written = WelcomeMessage::Lines{"^1Kelvra", "", "", "", ""}},
};

// The same test body runs over this table. The prefix is part of the test's full name, so it has
// to differ from that of the other instantiations of Welcome.
INSTANTIATE_TEST_SUITE_P(ColourCodes, Welcome, ::testing::ValuesIn(ColourCodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that went through the wrong code page (a .bat saved in UTF-8, a
// console in another code page): said, and written as given when they can
// be.
// Each system's advice: a .bat's code page on Windows, the terminal's here.
#ifdef _WIN32
const std::string AvoidMisreading =
    ". Para evitar: grave as linhas num arquivo de texto em UTF-8 e use --from com ele, ou "
    "comece o .bat com \"chcp 65001 >nul\"";
#else
// Begins with the full stop that ends the sentence before it and has no end of its own: where the
// line is stored the message goes on with "; foi gravada como está.", and where it is refused a
// plain full stop follows.
const std::string AvoidMisreading =
    ". Para evitar: confira se o terminal usa UTF-8 (locale), ou grave as linhas num arquivo "
    "de texto em UTF-8 e use --from com ele";
#endif
// How the bytes come about: "á" is C3 A1 in UTF-8, and read as Windows-1252 these are the two
// characters "Ã" and "¡", which the row passes in UTF-8 as C3 83 C2 A1. Both exist in
// Windows-1252, so the line is stored, with a warning. Code page 850 turns the same kind of text
// into "├", which Windows-1252 lacks, so that line is refused with status 2 and nothing is
// written.
const std::vector<CliCase> MisDecodedCases = {
    CliCase{.name = "Utf8ReadAsWindows1252",
            .arguments = {"set", "Ol\xC3\x83\xC2\xA1, a\xC3\x83\xC2\xA7\xC3\x83\xC2\xA3o"},
            .err = "kelvra-welcome: linha 1: \"Ã¡\" parece \"á\" escrito em UTF-8 e lido como "
                   "Windows-1252" +
                   AvoidMisreading +
                   "; foi gravada como está.\n"
                   "kelvra-welcome: linha 1: No jogo, \"Ã\" aparece como \"C\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"Ol\xC3\xA1, a\xC3\xA7\xC3\xA3o", "", "", "", ""}},
    CliCase{.name = "Utf8ReadAsCodePage850",
            .arguments = {"set", "a\xE2\x94\x9C\xC2\xBA\xE2\x94\x9C\xC3\xBAo"},
            .status = 2,
            .err = "kelvra-welcome: linha 1: O caractere \"├\" (U+251C) não existe no conjunto "
                   "de caracteres da mensagem (Windows-1252). \"├º├ú\" parece \"çã\" escrito em "
                   "UTF-8 e lido como a página de código 850 do console" +
                   AvoidMisreading + ".\n"},
    CliCase{.name = "QuietMisDecoded",
            .arguments = {"set", "-q", "a\xC3\x83\xC2\xA7"},
            .written = WelcomeMessage::Lines{"a\xC3\xA7", "", "", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(MisDecoded, Welcome, ::testing::ValuesIn(MisDecodedCases),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Rows of what only a POSIX system has: devices, pipes by name, root, bytes
// as arguments.
const std::vector<CliCase> PosixCommandLineCases = {
    CliCase{.name = "FromDevNull",
            .arguments = {"set", "--from", "/dev/null"},
            .status = 2,
            .err = "kelvra-welcome: /dev/null: nenhuma linha; nada foi gravado.\nPara gravar "
                   "cinco linhas vazias de propósito, use \"kelvra-welcome set --clear\".\n"},
    // A source that cannot be read, or that never ends, writes nothing.
    CliCase{.name = "FromStandardInputThatIsADirectory",
            .arguments = {"set", "--from", "-"},
            .status = 2,
            .err = "kelvra-welcome: entrada padrão: é um diretório; nada foi gravado.\n",
            .process = {.inputPath = "/"}},
    CliCase{.name = "FromEndlessDevice",
            .arguments = {"set", "--from", "/dev/zero"},
            .status = 2,
            .err = "kelvra-welcome: /dev/zero: passa de 64 KiB, grande demais para uma "
                   "mensagem de cinco linhas; nada foi gravado.\n"},
    // Output that cannot be written is a failure, never a silent success.
    CliCase{.name = "ShowToAFullDisk",
            .arguments = {"show"},
            .status = 1,
            .err = "kelvra-welcome: erro de escrita na saída padrão: disco cheio.\n",
            .process = {.outputPath = "/dev/full"}},
    CliCase{.name = "HelpToAFullDisk",
            .arguments = {"--help"},
            .status = 1,
            .err = "kelvra-welcome: erro de escrita na saída padrão: disco cheio.\n",
            .process = {.outputPath = "/dev/full"}},
    // A pipe by the file's name: refused at once, as a file without a
    // message.
    CliCase{.name = "ShowPipe",
            .arguments = {"show"},
            .file = File::Pipe,
            .status = 1,
            .err = "kelvra-welcome: {file}: O arquivo \"qwprogs.dat\" não contém mensagem de "
                   "boas-vindas que possa ser alterada.\n"},
    CliCase{.name = "SetPipe",
            .arguments = {"set", "a"},
            .file = File::Pipe,
            .status = 1,
            .err = "kelvra-welcome: {file}: O arquivo \"qwprogs.dat\" não contém mensagem de "
                   "boas-vindas que possa ser alterada.\n"},
    CliCase{.name = "DirectoryNameTooLong",
            .arguments = {"show", "-C", std::string(5000, 'd')},
            .status = 1,
            .err = "kelvra-welcome: " + std::string(5000, 'd') + ": nome longo demais.\n"},
    CliCase{.name = "ArgumentNotUtf8",
            .arguments = {"set", "ok", "ol\xFF"},
            .status = 2,
            .err = "kelvra-welcome: linha 2, byte 3: não é texto UTF-8.\n"},
    CliCase{.name = "ReadOnlyFileAsRoot",
            .arguments = {"set", "a"},
            .file = File::ReadOnlySample,
            .status = 1,
            .err = "kelvra-welcome: {file}: File access denied.\n",
            .needsRoot = true},
    CliCase{.name = "DryRunOfAReadOnlyFileAsRoot",
            .arguments = {"set", "-n", "Bem-vindo ao servidor Kelvra!"},
            .file = File::ReadOnlySample,
            .status = 1,
            .err = "kelvra-welcome: {file}: File access denied. Um set de verdade seria recusado "
                   "assim; nada foi gravado.\n",
            .out = "linha 1: \"\" → \"Bem-vindo ao servidor Kelvra!\"\nlinha 2: \"Bem-vindo ao "
                   "servidor Kelvra!\" → \"\"\n",
            .needsRoot = true},
    // A file that may not be written, asked for the message it holds: that
    // is no change, and nothing opens it for writing.
    CliCase{
        .name = "SameLinesOfAReadOnlyFileAsRoot",
        .arguments = {"set", "-v", "", "Bem-vindo ao servidor Kelvra!"},
        .file = File::ReadOnlySample,
        .out = "{file}: a mensagem já é esta; nada foi gravado.\n" + Quoted(std::string(40, ' ')) +
               Quoted(LayOutLine("Bem-vindo ao servidor Kelvra!")) + Quoted(std::string(40, ' ')) +
               Quoted(std::string(40, ' ')) + Quoted(std::string(40, ' ')),
        .needsRoot = true},
    CliCase{.name = "DryRunOfTheSameLinesOfAReadOnlyFileAsRoot",
            .arguments = {"set", "-n", "", "Bem-vindo ao servidor Kelvra!"},
            .file = File::ReadOnlySample,
            .out = "nada mudaria.\n",
            .needsRoot = true},
    // Words a person can act on, never an error number.
    CliCase{.name = "LinkLoop",
            .arguments = {"set", "a"},
            .file = File::LinkLoop,
            .status = 1,
            .err = "kelvra-welcome: {file}: o caminho tem links simbólicos que apontam uns para "
                   "os outros em laço.\n"},
    CliCase{.name = "SetVerboseToAFullDiskSaysTheMessageWasWritten",
            .arguments = {"set", "-v", "a"},
            .status = 3,
            .err = "kelvra-welcome: {file}: a mensagem foi gravada; depois, erro de escrita na "
                   "saída padrão: disco cheio.\n",
            .written = WelcomeMessage::Lines{"a", "", "", "", ""},
            .process = {.outputPath = "/dev/full"}},
    CliCase{.name = "NoLinesAndNothingOnStandardInput",
            .arguments = {"set"},
            .status = 2,
            .err = "kelvra-welcome: nenhuma linha dada; nada foi gravado.\nPara gravar cinco "
                   "linhas vazias de propósito, use \"kelvra-welcome set --clear\".\n",
            .process = {.inputPath = "/dev/null"}},
};

// Kept inside the same condition as its table, since the rows open names such as /dev/zero and
// /dev/full. Writes to /dev/full fail as on a disk with no space left, which gives the
// failed-output rows their error without filling anything. Rows marked needsRoot are reported as
// skipped under an ordinary account.
INSTANTIATE_TEST_SUITE_P(PosixCommandLines, Welcome, ::testing::ValuesIn(PosixCommandLineCases),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// Each character the game recolours: set warns of it in the window's words,
// and show --as-game prints what the players will read (plain: not a
// terminal).
class GameView : public ::testing::TestWithParam<testing::GameViewCase> {
  protected:
    // One directory for each character tested, so `show` reads what this row's `set` stored and
    // not an earlier row's line.
    testing::ScratchDirectory scratch;
};

// Follows one character through both commands: `set` stores it and warns, then `show --as-game`
// draws the stored byte. The expected warning, drawn form, colour and byte all come from the row,
// so a wrong byte and a wrong drawing fail separately.
TEST_P(GameView, SetWarnsAndShowAsGamePrintsWhatPlayersRead) {
    const auto& row = GetParam();
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // The brackets give the character neighbours. Some characters are drawn as a space, which
    // would vanish in the padding if it stood alone in the line. With --middle, one line goes into
    // the third of the five slots.
    const Ran set = RunWelcome({"set", "--middle", std::string("[") + row.typed + "]"});
    EXPECT_EQ(set.status, 0);
    // Compared whole, so one character gives exactly one warning: a second one for the brackets or
    // for the layout would fail here.
    EXPECT_EQ(set.err, std::string("kelvra-welcome: linha 1: ") + row.balloon + ".\n");
    const Ran shown = RunWelcome({"show", "--as-game"}, InAUtf8Locale());
    // A space, bronze or the cell of a byte not drawn, shows no colour.
    const std::string mark = std::string(row.shown) == " " ? "" : row.gold ? GoldMark : BronzeMark;
    // Two blank lines, then the third: three columns centred in 40 leave (40 - 3) / 2 = 18 spaces
    // before the bracket. Nothing follows the closing bracket, so the view does not print the
    // padding on the right. Two more blank lines make up the five.
    EXPECT_EQ(shown.out,
              std::string("\n\n") + std::string(18, ' ') + "[" + row.shown + mark + "]\n\n\n");
    // Looks at the stored byte itself, because the drawing alone could be right by accident if
    // another byte had the same look.
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
              SampleWith({"", "", std::string("[") + char(row.stored) + "]", "", ""}));
}

// Both the rows and their names come from testing::GameViewCases and its name functor, so a
// character added to that list is tested here without a change to this file.
INSTANTIATE_TEST_SUITE_P(Characters, GameView, ::testing::ValuesIn(testing::GameViewCases),
                         testing::GameViewCaseNames{});

// show, then set --from of what it printed, gives back the very slots,
// however they were laid out, even after the message was cleared between.
struct RoundTripCase {
    // The name of the test in the report, under the same limits as the other tables: letters and
    // digits, no repeats.
    const char* name;
    // The slot exactly as it lies in the file, padding included: a full 40 bytes. The round trip
    // is about where the text stands in the slot as much as about the text itself.
    std::string slot;
};

// Names the row in failure reports, as the one for CliCase does; it has to be an overload of its
// own because googletest picks it by the type.
void PrintTo(const RoundTripCase& row, std::ostream* out) {
    *out << row.name;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {
  protected:
    // `show` and the two runs of `set` work on the one file in this directory, one after the
    // other.
    testing::ScratchDirectory scratch;
};

// The text that `show` prints has to carry the layout. A blank slot with 3 characters at its left
// edge shows how, in the control-byte rows: it is printed with 36 spaces after them, 39 columns in
// all, and centring 39 in 40 puts no space before and one after, which is the slot again. A
// centred text needs no spaces at all.
TEST_P(RoundTrip, ShowThenSetGivesBackTheSlotsByteForByte) {
    auto original = SampleWith(Original);
    const std::string& slot = GetParam().slot;
    // The copy below takes its length from the slot. A longer one would run over the byte after
    // the slot and into the next line, and a shorter one would leave part of the old line behind.
    ASSERT_EQ(slot.size(), MessageLineWidth);
    // The first and the fourth line get the slot; the second keeps the greeting and the others
    // stay blank. That checks the layout at the very start of the message and after a blank line,
    // where a lost or doubled line feed would move it.
    for (std::size_t line : {0, 3}) {
        std::memcpy(&original[static_cast<std::size_t>(SlotByteOffset(Marker, line, 0))],
                    slot.data(), slot.size());
    }
    WriteNewFile(GameLogicFileName, original);

    const Ran shown = RunWelcome({"show"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // Clearing in between means the last `set` has to write the lines back. Without it, the file
    // would already hold them and a `set` that did nothing would pass.
    ASSERT_EQ(RunWelcome({"set", "--clear"}).status, 0);
    // Makes sure the clearing really changed the file, since the final comparison rests on it.
    ASSERT_NE(testing::ReadWholeFile(GameLogicFileName), original);
    // The output of `show` goes in unchanged, line feeds and all. -q leaves out the warnings about
    // accents, which some of the slots would raise.
    const Ran set = RunWelcome({"set", "-q", "--from", "-"}, {.input = shown.out});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original) << shown.out;
}

// A slot with the text starting at `column` and spaces on both sides. At(15, "Bem-vindo!") gives
// 15 spaces, 10 characters and 15 spaces. The final resize pads to 40, but would also cut a text
// that runs past the end, so column and length together must not exceed 40.
std::string At(std::size_t column, std::string_view text) {
    std::string slot(column, ' ');
    slot += text;
    // Fills with spaces and not zeros: a second argument left out would pad with NUL bytes, which
    // the game takes as the end of the text.
    slot.resize(MessageLineWidth, ' ');
    return slot;
}

// The rows differ in where the spaces are. At(21, "ab") is what typing four spaces and "ab"
// produces: six columns are centred after 17 spaces, and the four typed ones bring the "a" to
// column 21. "Full" has no padding at all, and "RightAligned" has all of it on the left.
INSTANTIATE_TEST_SUITE_P(
    Slots, RoundTrip,
    ::testing::Values(RoundTripCase{"Centred", At(15, "Bem-vindo!")},
                      RoundTripCase{"TypedWithLeadingSpaces", At(21, "ab")},
                      RoundTripCase{"LeftAligned", At(0, "Regras: sem trapaça")},
                      RoundTripCase{"RightAligned", std::string(30, ' ') + "Bem-vindo!"},
                      RoundTripCase{"Full", std::string(40, '=')},
                      RoundTripCase{"Accented", At(3, "Ol\xE1, a\xE7\xE3o \x80 \x93q\x94")}),
    [](const auto& info) { return std::string(info.param.name); });

// For tests that need several runs, extra files or a lock, which one row of a table cannot
// describe. They write their own files, since the fixture leaves the directory empty.
class WelcomeFile : public ::testing::Test {
  protected:
    // The tests also use it for side files such as the captured standard error, which are removed
    // with the rest.
    testing::ScratchDirectory scratch;
};

// Every byte value in the slots: show --escapes prints it in printable
// ASCII, and set --escapes --from of that, on a fresh copy, stores the
// very 200 bytes again.
// What the players will see otherwise than the bytes say is warned of by
// show too, on standard error and in the JSON, for an audit of a message as
// it stands; a 0xFF spelled as an escape is warned of as a typed "ÿ" is.
TEST_F(WelcomeFile, ShowWarnsOfWhatThePlayersWillSeeOtherwise) {
    // One line in escaped form and the words the warning must contain. Only a fragment is
    // compared, since the complete sentences are checked in the tables of command lines.
    struct Row {
        const char* escaped;
        const char* warned;
        // As the JSON spells it, its quotes escaped.
        const char* inJson;
    };
    // Raw strings, so the backslashes reach the program as typed and are read by --escapes, not by
    // the C++ compiler. "\xff" and "\{255}" are two spellings of the same byte, 255 being 0xFF,
    // and so must be warned of alike.
    const Row rows[] = {
        {R"(&cf00Vermelho)", "\"&cf00\"", R"(\"&cf00\")"},
        {R"(nivel ^1)", "\"^1\"", R"(\"^1\")"},
        {R"(a\xff)", "não aparece no ezquake", "não aparece no ezquake"},
        {R"(a\{255})", "não aparece no ezquake", "não aparece no ezquake"},
        {R"(a\nb)", "o byte 0x0A", "o byte 0x0A"},
        {R"(a\x00b)", "o byte 0x00 termina o texto", "o byte 0x00 termina o texto"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.escaped);
        // Each row starts from a fresh sample, so that a warning found below can only belong to
        // this row's line.
        fs::remove(GameLogicFileName);
        WriteNewFile(GameLogicFileName, SampleWith(Original));
        // "--" keeps the row a line whatever character it starts with, so rows can be added
        // without thinking of options.
        const Ran set = RunWelcome({"set", "--escapes", "--", row.escaped});
        EXPECT_EQ(set.status, 0) << set.err;
        EXPECT_NE(set.err.find(row.warned), std::string::npos) << set.err;
        // This run knows nothing of what was typed. It has only the stored bytes to go by, and
        // must reach the same warning as `set` did.
        const Ran shown = RunWelcome({"show"});
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_NE(shown.err.find(std::string("kelvra-welcome: linha 1: ")), std::string::npos)
            << shown.err;
        EXPECT_NE(shown.err.find(row.warned), std::string::npos) << shown.err;
        const Ran json = RunWelcome({"show", "--json"});
        EXPECT_EQ(json.status, 0) << json.err;
        // The search for the warning starts at this key. The keys before it carry the lines
        // themselves, so a code such as "&cf00" would also be found there, and the test would pass
        // without any warning.
        const std::size_t warnings = json.out.find("\"warnings\": [");
        ASSERT_NE(warnings, std::string::npos) << json.out;
        EXPECT_NE(json.out.find(row.inJson, warnings), std::string::npos) << json.out;
    }
    // A message as typed, with nothing the players see otherwise: silent.
    fs::remove(GameLogicFileName);
    // The counterpart of the rows above: a `show` that warned of everything would pass them, and
    // fails here.
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    EXPECT_EQ(RunWelcome({"show"}).err, "");
}

// Checks that the escaped form loses nothing: every byte value is put into a message, printed, and
// read back into another copy of the file. The pair of commands is tested as a whole, so a byte
// spelled in one way and read in another would show up as a difference.
TEST_F(WelcomeFile, EveryByteRoundTripsThroughShowAndSetEscapes) {
    // A message holds 5 x 40 = 200 bytes, too few for 256 values, so two rounds are needed. The
    // first holds 0 to 199; the second starts at 200, reaches 255 after 56 bytes and goes on from
    // 0.
    for (const unsigned first : {0u, 200u}) {
        fs::remove(GameLogicFileName);
        auto original = SampleWith(Original);
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            for (std::size_t column = 0; column < MessageLineWidth; ++column) {
                // Counts on from line to line and wraps at 256. In the second round, the second
                // line at column 16 gives 200 + 40 + 16 = 256, which becomes 0. So both rounds
                // contain the 0x00 byte, and the warning looked for below is due in both.
                original[static_cast<std::size_t>(SlotByteOffset(Marker, line, column))] =
                    std::byte((first + line * MessageLineWidth + column) % 256);
            }
        }
        WriteNewFile(GameLogicFileName, original);
        const Ran shown = RunWelcome({"show", "--escapes"});
        ASSERT_EQ(shown.status, 0) << shown.err;
        // Only the warnings of what the players will see (the 0x00 ends
        // the message).
        EXPECT_TRUE(shown.err.starts_with("kelvra-welcome: linha ")) << shown.err;
        // The first round has the 0x00 at the very start and the second has it inside the second
        // line, so the warning is needed in both places.
        EXPECT_NE(shown.err.find("o byte 0x00 termina o texto no jogo"), std::string::npos)
            << shown.err;
        for (const char unit : shown.out) {
            // Bytes of 0x80 and above fail this whether char is signed or not: as negative numbers
            // they are below 0x20, as positive ones above 0x7E. Stopping at the first one avoids a
            // report for each byte.
            ASSERT_TRUE(unit == '\n' || (unit >= 0x20 && unit < 0x7F)) << shown.out;
        }

        // A new sample with other bytes in its slots, so that the equality at the end can only
        // come from what this `set` writes.
        fs::remove(GameLogicFileName);
        WriteNewFile(GameLogicFileName, SampleWith(Original));
        // The escaped lines go in through standard input, where no shell or argument list can
        // alter a backslash. -q silences the warnings, of which this message has many.
        const Ran set = RunWelcome({"set", "-q", "--escapes", "--from", "-"}, {.input = shown.out});
        EXPECT_EQ(set.status, 0) << set.err;
        // Compares the complete file, so the bytes between the slots and around the message must
        // have survived as well.
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original) << shown.out;
    }
}

// A run killed while it copied left its temporary copy: the next backup,
// which holds the lock no copying run could be without, removes it, and
// nothing else.
// The picture, as the players will see the message: drawn from a pack made
// here (beside the game directory, as a server holds id1/pak0.pak), read
// back cell by cell; to a file or to standard output, the same bytes; the
// JSON names the pack.
TEST_F(WelcomeFile, PictureShowsTheStoredBytesInTheServersFont) {
    // The game directory and id1 are made side by side, the arrangement in which the program is
    // expected to find the pack by itself, since no option names it.
    fs::create_directories("quake/qw");
    fs::create_directories("quake/id1");
    // The stream is a temporary, closed at the end of the statement, so the pack is completely on
    // disk before the first run looks for it.
    std::ofstream("quake/id1/pak0.pak", std::ios::binary) << testing::GamePack();
    WriteNewFile("quake/qw/qwprogs.dat", MakeSampleGameFile({.fillerBefore = Marker}));
    // A dry run: it draws the picture and reports the font in its JSON but leaves the game file
    // alone, which is why the same two lines are stored by a real run further down. -q keeps the
    // warning about the 0xFF out of standard error.
    const Ran set = RunWelcome({"-C", "quake/qw", "set", "-q", "--escapes", "--json", "--picture",
                                "antes.png", "-n", "\\[KTX\\] \\sBem\\s", "a\\xffb"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_TRUE(fs::exists("antes.png")) << "set -n draws before writing";
    // The pack it came from, as the search found it, on either system.
    const std::size_t font = set.out.find("\"font\": \"");
    ASSERT_NE(font, std::string::npos) << set.out;
    // Cuts out the rest of the line after the key. The pieces "id1" and "pak0.pak" are looked for
    // separately because the separators between them, and their escaping in JSON, differ between
    // systems.
    const std::string from = set.out.substr(font, set.out.find('\n', font) - font);
    EXPECT_TRUE(from.find("id1") != std::string::npos &&
                from.find("pak0.pak\"") != std::string::npos)
        << from;
    ASSERT_EQ(
        RunWelcome({"-C", "quake/qw", "set", "-q", "--escapes", "\\[KTX\\] \\sBem\\s", "a\\xffb"})
            .status,
        0);
    // With "-" the picture itself is the standard output, so nothing else may be printed there.
    // Scale 1 has to agree with the scale handed to ReadCells below.
    const Ran shown = RunWelcome({"-C", "quake/qw", "show", "--picture", "-", "--scale", "1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // The font was found: no word of it (only of the message's glyphs).
    EXPECT_EQ(shown.err.find("fonte"), std::string::npos) << shown.err;
    const auto cells = testing::ReadCells(testing::DecodePng(shown.out), 1);
    // Turns one line of the picture back into text: the number of the glyph found in each cell
    // becomes the byte, and a cell with no glyph, reported as a negative number, becomes a space.
    // The result can be compared directly with a laid-out slot.
    const auto glyphs = [&cells](std::size_t line) {
        std::string drawn;
        for (const testing::ReadCell& cell : cells[line]) {
            drawn += cell.glyph < 0 ? ' ' : static_cast<char>(cell.glyph);
        }
        return drawn;
    };
    // The escapes as bytes: "\[" and "\]" are 0x10 and 0x11, and the letters between the two "\s"
    // have their high bit set, so "B" 0x42 becomes 0xC2, "e" 0x65 becomes 0xE5 and "m" 0x6D
    // becomes 0xED. The picture must show those glyphs and not the plain letters.
    EXPECT_EQ(glyphs(0), LayOutLine("\x10KTX\x11 \xc2\xe5\xed"));
    // ezquake leaves the 0xFF's cell empty.
    EXPECT_EQ(glyphs(1), LayOutLine("a b"));
    // The lines not given were stored as blanks and have to come out without any glyph, in full
    // width.
    EXPECT_EQ(glyphs(2), std::string(40, ' '));
    // The same picture to a file, twice the size by default.
    ASSERT_EQ(RunWelcome({"-C", "quake/qw", "show", "--picture", "m.png"}).status, 0);
    // A relative name is taken from where the command was given, as
    // --from's is, not from -C's directory.
    EXPECT_EQ(testing::DecodePng(testing::ReadTextFile("m.png")).width, 640);
    // The game directory was given with -C, so this is where the picture would have landed had the
    // name been taken from there.
    EXPECT_FALSE(fs::exists("quake/qw/m.png"));
    // Without the pack: the project's own font, and a warning that says
    // where it looked.
    fs::remove("quake/id1/pak0.pak");
    // A missing pack is no failure: the picture is still drawn and the status stays 0, with the
    // warning as the only sign. "id1" in it shows that it names the place searched.
    const Ran own = RunWelcome({"-C", "quake/qw", "show", "--picture", "own.png"});
    ASSERT_EQ(own.status, 0);
    EXPECT_NE(own.err.find("id1"), std::string::npos) << own.err;
    EXPECT_NE(own.err.find("fonte do próprio Kelvra Admin"), std::string::npos) << own.err;
}

#ifndef _WIN32
// Standard output a pipe whose reader is gone: the write fails, and the run
// says so with the status of any failed output (1 before the message was
// written, 3 after), never dying of SIGPIPE without a word. The child
// starts with SIGPIPE's default action, whatever the tests' process has.
TEST_F(WelcomeFile, AReaderThatWentAwayIsAFailedOutput) {
    // The file is an ordinary one, so the two statuses below depend on the output alone.
    WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // `show` has changed nothing when its output fails, hence 1. `set -v` lists the lines after
    // storing them, so by then the message is in the file and the status has to tell a script so.
    // The path in the second message is the full one.
    const Row rows[] = {
        {{"show"},
         1,
         "kelvra-welcome: erro de escrita na saída padrão: o programa que a lia já a fechou.\n"},
        {{"set", "-v", "Oi"},
         3,
         "kelvra-welcome: " + (fs::current_path() / GameLogicFileName).string() +
             ": a mensagem foi gravada; depois, erro de escrita na saída padrão: o programa "
             "que a lia já a fechou.\n"},
    };
    for (const Row& row : rows) {
        int output[2];
        // The reading end is closed before the fork, so neither process holds it and the child's
        // first write meets a pipe without a reader. Closing it later would leave a moment in
        // which the write still succeeds.
        ASSERT_EQ(::pipe(output), 0);
        ::close(output[0]);
        // The child is started by hand here, so its standard error goes to a file that the test
        // reads after the child has ended.
        const std::string errors = (fs::current_path() / "stderr").string();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A signal that is ignored stays ignored across exec. If the tests' process ignored
            // SIGPIPE and the child inherited that, the program would pass without handling the
            // signal at all.
            std::signal(SIGPIPE, SIG_DFL);
            const int error = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(error, STDERR_FILENO);
            // execv wants an array of non-const pointers but does not write through them, hence
            // the casts. The pointers lead into `row`, which the child has its own copy of and
            // which lives until the program replaces it.
            std::vector<char*> argv{const_cast<char*>(tests::WelcomeProgram)};
            for (const std::string& argument : row.arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            // Ends the argument list, as execv requires. Should execv return, the child leaves
            // with _exit(127): it must not come back into the test loop or run the parent's
            // cleanup, which would remove the scratch directory under the parent.
            argv.push_back(nullptr);
            ::execv(tests::WelcomeProgram, argv.data());
            ::_exit(127);
        }
        ::close(output[1]);
        int status = 0;
        // Waits for this child in particular. The file with its standard error is read afterwards,
        // when nothing more can be written to it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The heart of the test: a program killed by SIGPIPE has no exit status, and the report
        // then gives the signal's number. ASSERT, because the status compared next would mean
        // nothing.
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), row.status) << row.arguments.front();
        const std::string said = testing::ReadTextFile(errors);
        // The end alone is compared, which leaves room for a warning before the message.
        EXPECT_TRUE(said.ends_with(row.err)) << said;
    }
}
#endif

#ifndef _WIN32
// A simple backup takes its one name or none, also with a suffix of the
// numbered form: never silently the next number.
TEST_F(WelcomeFile, ASimpleBackupWithANumberedSuffixIsRefusedWhenTaken) {
    WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
    // The name the simple backup would take with the suffix set below: "qwprogs.dat" and ".~1~".
    // It is also the first name of the numbered form, which is where the two kinds could be
    // confused.
    WriteNewFile("qwprogs.dat.~1~", testing::Bytes("mine"));
    std::vector<std::string> environment;
    // Copies the tests' own environment up to the null pointer that ends it, then adds the suffix,
    // so the child differs from an ordinary run in that variable.
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    environment.emplace_back("SIMPLE_BACKUP_SUFFIX=.~1~");
    // Simple is asked for by name, so the suffix decides the file name but must not turn the kind
    // into a numbered one.
    const Ran ran = RunWelcome({"set", "--backup=simple", "Oi"}, {.environment = environment});
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_NE(ran.err.find("qwprogs.dat.~1~: já existe"), std::string::npos) << ran.err;
    // The next number would have been free. A run that slid into the numbered form would have made
    // this file and reported success.
    EXPECT_FALSE(fs::exists("qwprogs.dat.~2~"));
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), testing::Bytes("mine"));
}
#endif

// Plants leftovers and look-alikes, runs one `set --backup`, and checks which of them are gone.
// What tells them apart is the name alone, so the lists below are the rule: the tool's prefix
// followed by up to 16 hexadecimal digits.
TEST_F(WelcomeFile, ABackupRemovesWhatAKilledRunLeft) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // One name with all 16 digits and one with a single digit: both lengths have to be recognised
    // as the tool's own.
    const std::vector<std::string> left = {".qwprogs.dat.kelvra-0123456789abcdef",
                                           ".qwprogs.dat.kelvra-9"};
    // Each of these breaks the pattern in one place: letters that are no hexadecimal digits, a
    // seventeenth digit, and a name that does not begin with the game file's. Files like these may
    // belong to somebody, so they must survive with their contents.
    const std::vector<std::string> kept = {".qwprogs.dat.kelvra-notmine",
                                           ".qwprogs.dat.kelvra-0123456789abcdef0", "x.kelvra-1"};
    for (const auto& name : left) {
        WriteNewFile(name, testing::Bytes("half a copy"));
    }
    for (const auto& name : kept) {
        WriteNewFile(name, testing::Bytes("not ours"));
    }
    EXPECT_EQ(RunWelcome({"set", "--backup", "novo"}).status, 0);
    for (const auto& name : left) {
        EXPECT_FALSE(fs::exists(name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_EQ(testing::ReadWholeFile(name), testing::Bytes("not ours")) << name;
    }
    // The clearing up must not cost the run its own backup, which holds the message from before
    // "novo".
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), SampleWith(Original));
}

// A dry run refuses what the real run's backup would refuse, in its words.
TEST_F(WelcomeFile, DryRunSaysTheSimpleBackupsNameIsTaken) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    WriteNewFile("qwprogs.dat~", testing::Bytes("minha cópia"));
    const std::string dir = fs::canonical(scratch.path()).string();
    // The part common to both refusals, without its final full stop: the real run ends there, and
    // the dry run adds a sentence of its own. Building both from one string ensures that the words
    // are the same.
    const std::string taken = (fs::path(dir) / "qwprogs.dat~").string() +
                              ": já existe, e uma cópia de segurança nunca substitui um arquivo; "
                              "nada foi gravado. Use --backup=numbered para guardar mais uma cópia";
    // The real run comes first and is refused, so it leaves the file and the taken name as they
    // were, and the dry run after it meets exactly the same situation.
    const Ran real = RunWelcome({"set", "--backup=simple", "novo"});
    EXPECT_EQ(real.status, 1);
    EXPECT_EQ(real.err, "kelvra-welcome: " + taken + ".\n");
    const Ran dry = RunWelcome({"set", "-n", "--backup=simple", "novo"});
    EXPECT_EQ(dry.status, 1);
    EXPECT_EQ(dry.err, "kelvra-welcome: " + taken + ". Um set de verdade seria recusado assim.\n");
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith(Original));
    // The file in the way must be intact too, not just still there.
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat~"), testing::Bytes("minha cópia"));
    // Nothing to write: the backup would not be made, and nothing is refused.
    EXPECT_EQ(
        RunWelcome({"set", "-n", "-q", "--backup=simple", "", "Bem-vindo ao servidor Kelvra!"})
            .status,
        0);
}

// A server set to run a native game library never reads qwprogs.dat: both
// commands say so, and still do their work.
TEST_F(WelcomeFile, ANativeGameLibraryBesideTheFileIsWarnedOf) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // The literal is split because a hexadecimal escape takes in as many digits as follow: written
    // in one piece, the "E" would be read as part of the number.
    WriteNewFile("qwprogs.so", testing::Bytes("\x7f"
                                              "ELF"));
    const std::string warning =
        "kelvra-welcome: \"qwprogs.so\" está ao lado de qwprogs.dat: um servidor que roda a "
        "biblioteca nativa do jogo (sv_progtype no mvdsv) nunca lê qwprogs.dat, nem a mensagem "
        "gravada nele.\n";
    // The line is plain ASCII, so the warning about the library is the only one due and the whole
    // of standard error can be compared with it.
    const Ran set = RunWelcome({"set", "Bem-vindo"});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, warning);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"Bem-vindo", "", "", "", ""}));
    const Ran shown = RunWelcome({"show"});
    EXPECT_EQ(shown.status, 0);
    // The same sentence from the reading command. Standard output is checked on its own below, so
    // the warning must not have leaked into what scripts read.
    EXPECT_EQ(shown.err, warning);
    EXPECT_EQ(shown.out, "Bem-vindo\n\n\n\n\n");
}

// A configuration run over many servers must not rewrite a file whose
// message is already the one asked for.
TEST_F(WelcomeFile, SetOfTheSameLinesLeavesTheModificationTime) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // Whole seconds, which every file system keeps as they are.
    const auto old = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now() -
                                                              std::chrono::hours(24 * 365));
    // A year back, far enough that a write made by the run cannot land on the same time by chance,
    // however coarse the clock of the file system is.
    fs::last_write_time(GameLogicFileName, old);
    // All five lines are given here, blanks included. They amount to the message already stored,
    // so there is nothing to write.
    const Ran same = RunWelcome({"set", "", "Bem-vindo ao servidor Kelvra!", "", "", ""});
    EXPECT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(fs::last_write_time(GameLogicFileName), old);
    const Ran other = RunWelcome({"set", "outra"});
    EXPECT_EQ(other.status, 0) << other.err;
    // The control: the time does move when the message changes, so the equality above says
    // something about the run and not about the file system.
    EXPECT_NE(fs::last_write_time(GameLogicFileName), old);
}

#ifdef __linux__
// What a watcher of the file (inotify, as a deploy's or a backup's) sees of
// each run: a set that changes nothing and a dry run open it for reading
// alone, and only a change closes it after writing.
TEST_F(WelcomeFile, OnlyAChangeOpensTheFileForWriting) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // Holds the inotify descriptor and closes it when the test ends, also after a failed ASSERT.
    // It is used through get() and never copied; a copy would close the same descriptor a second
    // time.
    struct Watch {
        // Non-blocking, so that reading stops with an error once the queue is empty instead of
        // waiting for the next event. Closed on exec, so that the programs started below do not
        // inherit it.
        int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ~Watch() {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        int get() const { return fd; }
    } const watch;
    ASSERT_GE(watch.get(), 0) << std::strerror(errno);
    // Set after the sample is written, so its creation is not among the events, and before the
    // first run. The watch is on this very file: it would not report on a new file put in its
    // place under the same name.
    ASSERT_GE(::inotify_add_watch(watch.get(), GameLogicFileName,
                                  IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE),
              0)
        << std::strerror(errno);
    // The events since the last look, as "open, close-nowrite, ...".
    const auto seen = [&] {
        std::string events;
        // The kernel fills it with inotify_event records, which are then read in place through a
        // pointer of that type. A plain char array need not be aligned for that.
        alignas(inotify_event) char buffer[4096];
        // Several events can arrive in one read, and more than one read may be needed; the loop
        // ends at 0 or at the error for an empty queue.
        for (ssize_t got; (got = ::read(watch.get(), buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Several bits of the mask may be tested against one event, and the names are
                // listed in the order of this table. Bits outside it are passed over in silence.
                for (const auto& [mask, name] :
                     {std::pair{IN_OPEN, "open"}, std::pair{IN_MODIFY, "modify"},
                      std::pair{IN_CLOSE_WRITE, "close-write"},
                      std::pair{IN_CLOSE_NOWRITE, "close-nowrite"}}) {
                    if ((event->mask & mask) != 0) {
                        events += (events.empty() ? "" : ", ") + std::string(name);
                    }
                }
                // Records have no fixed size: the header is followed by `len` bytes for a name.
                // Stepping by the header's size alone would lose the next record whenever a name
                // is present.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return events;
    };
    const std::vector<std::string> same = {"", "Bem-vindo ao servidor Kelvra!", "", "", ""};
    std::vector<std::string> arguments = {"set"};
    arguments.insert(arguments.end(), same.begin(), same.end());
    const Ran unchanged = RunWelcome(arguments);
    EXPECT_EQ(unchanged.status, 0) << unchanged.err;
    // One opening and one closing, both for reading: the message is compared with what was asked
    // for before anything is opened for writing.
    EXPECT_EQ(seen(), "open, close-nowrite");
    // Puts the option right after "set" and before the lines. The lines are still those the file
    // holds.
    arguments.insert(arguments.begin() + 1, "--dry-run");
    const Ran dry = RunWelcome(arguments);
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(seen(), "open, close-nowrite");
    // The change: the file as read, the same file opened for writing and
    // closed after the five lines, then the lock's close (inotify gives
    // events repeated in a row as one).
    const Ran changed = RunWelcome({"set", "outra"});
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(seen(), "open, modify, close-write, close-nowrite");
}
#endif

// --backup never replaces a file: neither the copy the administrator kept
// under a name of their own, nor an earlier backup. Each numbered backup
// holds the file as it was before its run.
TEST_F(WelcomeFile, BackupsKeepEveryEarlierCopy) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    // A name the tool does not use itself, but which people often do. It must neither be
    // overwritten nor be counted among the backups.
    WriteNewFile("qwprogs.dat.bak", testing::Bytes("the administrator's own copy"));
    // Counts the directory's entries, hidden ones included, so a temporary copy left behind would
    // raise the number.
    const auto files = [] {
        return std::distance(fs::directory_iterator("."), fs::directory_iterator());
    };

    // With -v the path of the backup is the last line printed, which tells the administrator where
    // the old file went.
    const Ran first = RunWelcome({"set", "--backup", "-v", "um"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.out.ends_with("qwprogs.dat.~1~\n")) << first.out;
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), original);
    EXPECT_EQ(RunWelcome({"set", "--backup", "dois"}).status, 0);
    // The second backup holds "um", the message the first run stored. This shows that the copy is
    // taken before the write of its own run and not after it.
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~2~"), SampleWith({"um", "", "", "", ""}));
    // "existing" makes numbered copies once there are any, so the third one is again numbered.
    EXPECT_EQ(RunWelcome({"set", "--backup=existing", "tres"}).status, 0);
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~3~"), SampleWith({"dois", "", "", "", ""}));
    // "simple" insists on the one plain name although numbered copies are there.
    EXPECT_EQ(RunWelcome({"set", "--backup=simple", "quatro"}).status, 0);
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat~"), SampleWith({"tres", "", "", "", ""}));

    // The plain name is taken by now. This is the only refused run here, so both the file and the
    // earlier copy must remain as the fourth run left them.
    const Ran again = RunWelcome({"set", "--backup=simple", "cinco"});
    EXPECT_EQ(again.status, 1);
    EXPECT_TRUE(again.err.ends_with(
        "qwprogs.dat~: já existe, e uma cópia de segurança nunca substitui um arquivo; nada foi "
        "gravado. Use --backup=numbered para guardar mais uma cópia.\n"))
        << again.err;
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat~"), SampleWith({"tres", "", "", "", ""}));
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"quatro", "", "", "", ""}));
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.bak"),
              testing::Bytes("the administrator's own copy"));
    // The file, the administrator's copy and four backups: no temporary file.
    EXPECT_EQ(files(), 6);
}

#ifndef _WIN32
// --backup without a control follows VERSION_CONTROL, and a simple copy's
// suffix SIMPLE_BACKUP_SUFFIX, as cp takes them; controls are taken
// abbreviated where the abbreviation names one.
TEST_F(WelcomeFile, BackupsFollowTheVariablesAndAbbreviationsOfCp) {
    // What is typed, what the environment says, and the one file that should appear. The rows
    // without `numberedThere` begin with no backup at all.
    struct Row {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        int status;
        const char* backup;  // the copy made, "" for none
        // A numbered copy there before: "existing" (nil) then makes
        // numbered ones, "never" still the simple one.
        bool numberedThere = false;
    };
    // What the rows settle: a control on the command line outranks VERSION_CONTROL; a suffix that
    // holds a path, "../fora", is set aside for the usual "~"; "nu" and "ex" each name one
    // control, while "n" fits several (numbered, nil, never, none) and is refused with status 2,
    // as an unknown word in the variable is. "off" and "none" succeed without a copy.
    const Row rows[] = {
        {{"--backup"}, {}, 0, "qwprogs.dat.~1~"},
        {{"--backup"}, {"VERSION_CONTROL=simple"}, 0, "qwprogs.dat~"},
        {{"--backup"},
         {"VERSION_CONTROL=never", "SIMPLE_BACKUP_SUFFIX=.orig"},
         0,
         "qwprogs.dat.orig"},
        {{"--backup=simple"}, {"SIMPLE_BACKUP_SUFFIX=../fora"}, 0, "qwprogs.dat~"},
        {{"--backup"}, {"VERSION_CONTROL=nil"}, 0, "qwprogs.dat~"},
        {{"--backup=nu"}, {"VERSION_CONTROL=simple"}, 0, "qwprogs.dat.~1~"},
        {{"--backup=ex"}, {}, 0, "qwprogs.dat~"},
        {{"--backup=off"}, {}, 0, ""},
        {{"--backup"}, {"VERSION_CONTROL=none"}, 0, ""},
        {{"--backup=n"}, {}, 2, ""},
        {{"--backup"}, {"VERSION_CONTROL=todas"}, 2, ""},
        {{"--backup"}, {"VERSION_CONTROL=nil"}, 0, "qwprogs.dat.~2~", true},
        {{"--backup"}, {"VERSION_CONTROL=existing"}, 0, "qwprogs.dat.~2~", true},
        {{"--backup"}, {"VERSION_CONTROL=never"}, 0, "qwprogs.dat~", true},
        {{"--backup=simple"}, {}, 0, "qwprogs.dat~", true},
    };
    for (const Row& row : rows) {
        // The rows share one directory, and the kind of backup depends on which copies are already
        // there, so whatever the row before made has to go first.
        for (const auto& entry : fs::directory_iterator(".")) {
            fs::remove(entry.path());
        }
        WriteNewFile(GameLogicFileName, SampleWith(Original));
        if (row.numberedThere) {
            WriteNewFile("qwprogs.dat.~1~", testing::Bytes("an older copy"));
        }
        // -q keeps warnings out, and the row's own option goes before the line. The arguments are
        // put together here so that the rows list only what differs.
        std::vector<std::string> arguments = {"set", "-q"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        arguments.push_back("novo");
        std::vector<std::string> environment = row.environment;
        environment.push_back("PATH=/usr/bin:/bin");
        const Ran ran = RunWelcome(arguments, {.environment = environment});
        const std::string name =
            row.arguments.front() + " " + (row.environment.empty() ? "" : row.environment.front());
        EXPECT_EQ(ran.status, row.status) << name << ": " << ran.err;
        const auto files = std::distance(fs::directory_iterator("."), fs::directory_iterator());
        // The game file alone, or two with a backup, and one more if a numbered copy was put
        // there. For "nil" with such a copy that is 2 + 1 = 3: the file, the older copy and the
        // new "~2~". A copy under an unexpected name also shows in this count.
        EXPECT_EQ(files,
                  (std::string_view(row.backup).empty() ? 1 : 2) + (row.numberedThere ? 1 : 0))
            << name;
        if (!std::string_view(row.backup).empty()) {
            // The contents show that it is the old file that was copied, before "novo" was
            // written.
            EXPECT_EQ(testing::ReadWholeFile(row.backup), SampleWith(Original)) << name;
        }
        // A refused control must stop the run before it writes: with status 2 the original message
        // is still there.
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
                  row.status == 0 ? SampleWith({"novo", "", "", "", ""}) : SampleWith(Original))
            << name;
    }
}

// The backup is the server's as the original is: its owner and group (as
// far as the user may give them) and its mode; a link at its name is
// neither followed nor replaced.
TEST_F(WelcomeFile, BackupKeepsTheOwnerAndTheModeAndNeverWritesThroughALink) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    fs::permissions(GameLogicFileName, fs::perms(0600));
    // Only root may give a file to another user, so the owner expected below depends on who runs
    // the tests. Under an ordinary account the file stays the tester's own, and the backup must be
    // so too.
    const bool root = ::geteuid() == 0;
    constexpr uid_t Server = 65534;  // nobody, as a game server's user is no one else
    if (root) {
        // From here the game file belongs to somebody other than the user who runs the tool, and a
        // backup that merely took the creator's ids would be caught.
        ASSERT_EQ(::chown(GameLogicFileName, Server, Server), 0);
    }
    WriteNewFile("vitima", testing::Bytes("not to be touched"));
    // The link stands where the simple backup would go. Opening that name for writing without care
    // would follow it and overwrite "vitima".
    fs::create_symlink("vitima", "qwprogs.dat~");

    // The link counts as a name already taken, so the backup is refused, and with it the whole
    // run.
    const Ran linked = RunWelcome({"set", "--backup=simple", "nova"});
    EXPECT_EQ(linked.status, 1);
    EXPECT_EQ(testing::ReadWholeFile("vitima"), testing::Bytes("not to be touched"));
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);

    // The numbered form has a free name, so the same change now goes through, in spite of the link
    // beside it.
    const Ran ran = RunWelcome({"set", "--backup", "nova"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    struct stat backup = {};
    ASSERT_EQ(::stat("qwprogs.dat.~1~", &backup), 0);
    // The mask removes the bits for the file's type and keeps the permissions with the set-id and
    // sticky bits. 0600 is stricter than what a new file usually gets, so a copy made with the
    // defaults would differ.
    EXPECT_EQ(backup.st_mode & 07777, 0600u);
    EXPECT_EQ(backup.st_uid, root ? Server : ::geteuid());
    EXPECT_EQ(backup.st_gid, root ? Server : ::getegid());
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), original);
    // is_symlink looks at the entry itself: the link must be there as a link, not as a copy that
    // has taken its place.
    EXPECT_TRUE(fs::is_symlink("qwprogs.dat~"));
}

// A backup that cannot be made stops the run before the first write.
TEST_F(WelcomeFile, BackupThatFailsWritesNothing) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    // Everyone may write the game file itself, so the only obstacle is the directory, in which no
    // new file can be made. Without this the run could be refused for the file's own permissions,
    // and the backup would not be tested.
    fs::permissions(GameLogicFileName, fs::perms(0666));
    fs::permissions(".", fs::perms(0555));
    const std::string dir = fs::canonical(scratch.path()).string();

    // Run without privileges, because root may create files in the directory whatever its mode
    // says.
    const Ran ran = RunWelcome({"set", "--backup", "nova"}, {.unprivileged = true});
    // Put back right after the run and before the checks, so that no failure in between leaves a
    // directory that cannot be cleaned up.
    fs::permissions(".", fs::perms(0755));
    EXPECT_EQ(ran.status, 1);
    // The directory is what to mend, and what the words name.
    EXPECT_EQ(ran.err, "kelvra-welcome: " + dir +
                           ": a cópia de segurança não pode ser criada neste diretório (File "
                           "access denied); nada foi gravado.\n");
    // A dry run says the same, as a real run would meet it.
    fs::permissions(".", fs::perms(0555));
    // Nothing would be written by this run in any case, yet it has to find out that the backup
    // cannot be made, and exit with the same status as the real one.
    const Ran dry = RunWelcome({"set", "-n", "--backup", "nova"}, {.unprivileged = true});
    fs::permissions(".", fs::perms(0755));
    EXPECT_EQ(dry.status, 1);
    EXPECT_TRUE(
        dry.err.ends_with("(File access denied); nada foi gravado. Um set de verdade "
                          "seria recusado assim.\n"))
        << dry.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
    // Only the game file is left: no backup and no temporary copy from either run.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}
#endif

// What a run says on standard error as it begins to wait for another.
constexpr std::string_view Waiting =
    "kelvra-welcome: o qwprogs.dat está bloqueado por outro programa; esperando até 60 s que ele "
    "termine.\n";

// Waits until the file `path` holds `text`: a child has said it, and so
// reached that point. A minute at most.
bool WaitUntilSaid(const fs::path& path, std::string_view text) {
    // The steady clock is used because a change of the system's time must not shorten or lengthen
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        // The file is opened anew on each pass, so that text added since the last look is read
        // too. If it does not exist yet, the stream reads nothing, and the loop simply tries
        // again.
        std::ifstream file(path, std::ios::binary);
        const std::string said{std::istreambuf_iterator<char>(file), {}};
        if (said.find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Time is up. The callers do not stop at this: they release the lock all the same, so that the
    // waiting run can end, and check the result at the end of the test.
    return false;
}

// Runs at once serialise on the tool's own lock: a run waits for the one
// holding the file, says so, and gives up, writing nothing, when it never
// ends.
TEST_F(WelcomeFile, SetWaitsForTheRunThatHoldsTheFile) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    // Where the run's standard error will go. It has to be a file, so that the other thread can
    // read it while the run is still waiting.
    const std::string err = (scratch.path() / "err").string();
    // The test itself takes the part of the run that holds the file. The lock sits in an optional
    // so that the other thread can let go of it at a chosen moment with reset(), before the scope
    // ends.
    std::optional<MessageLock> held(std::in_place, OperatingSystemCalls());
    std::vector<std::byte> whileHeld;
    bool said = false;
    // A second thread is needed because RunWelcome does not return until the program ends, and the
    // program does not end until the lock is free. The order inside matters: first the notice,
    // which proves the run is waiting, then a look at the file, then the release.
    std::thread other([&] {
        said = WaitUntilSaid(err, Waiting);
        whileHeld = testing::ReadWholeFile(GameLogicFileName);
        held.reset();
    });
    const Ran ran = RunWelcome({"set", "-w", "60", "depois"}, {.errorPath = err});
    // Joined before `said` and `whileHeld` are read: both are written by the other thread, and
    // join is what makes them ready to be looked at here.
    other.join();
    EXPECT_TRUE(said);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err, Waiting);
    // The file as it was while the run waited: nothing may be written before the lock is gained.
    EXPECT_EQ(whileHeld, original);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"depois", "", "", "", ""}));
}

// show reads between two changes: while a change holds the file, with two
// of its five lines written, show waits and prints the whole new message.
TEST_F(WelcomeFile, ShowNeverSeesHalfAMessage) {
    // All five lines differ from the new ones, so a mixture of both would be seen in any line.
    WriteNewFile(GameLogicFileName, SampleWith({"um", "dois", "tres", "quatro", "cinco"}));
    const WelcomeMessage::Lines after = {"N1", "N2", "N3", "N4", "N5"};
    // Writes the new lines from `from` up to but not including `to` straight into their slots, as
    // a change in progress would leave them. The mode has both in and out, since out alone would
    // empty the file. The stream closes when the lambda returns, so the lines are in the file by
    // then.
    const auto writeLines = [&after](std::size_t from, std::size_t to) {
        std::fstream file(GameLogicFileName, std::ios::in | std::ios::out | std::ios::binary);
        for (std::size_t line = from; line < to; ++line) {
            file.seekp(SlotByteOffset(Marker, line, 0));
            file << LayOutLine(after[line]);
        }
    };
    const std::string err = (scratch.path() / "err").string();
    std::optional<MessageLock> held(std::in_place, OperatingSystemCalls());
    // Done before `show` is started: from now until the other thread goes on, the file holds N1,
    // N2, tres, quatro, cinco, which is what a reader that ignored the lock would print.
    writeLines(0, 2);
    bool said = false;
    std::thread change([&] {
        said = WaitUntilSaid(err, Waiting);
        // The rest is written only once `show` has said that it is waiting, and before the lock is
        // released. The other way round, the reader could come in between.
        writeLines(2, 5);
        held.reset();
    });
    const Ran shown = RunWelcome({"show", "--wait=60"}, {.errorPath = err});
    change.join();
    EXPECT_TRUE(said);
    EXPECT_EQ(shown.status, 0) << shown.err;
    // Exactly the new message. Neither the old one nor the mixture is acceptable, since the reader
    // came after the change had begun.
    EXPECT_EQ(shown.out, "N1\nN2\nN3\nN4\nN5\n");
}

// The lock is held by the test to the end, so each command has to give up by itself: `set` with
// the status and JSON of a busy file, `show` with words of its own about reading. The short waits
// keep the test quick, and nothing may have been written at the end.
TEST_F(WelcomeFile, SetGivesUpOnARunThatNeverEnds) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    // A plain constant is enough here, unlike in the tests that release the lock half way.
    const MessageLock held(OperatingSystemCalls());
    // However long it is told to wait: a fraction of a second here.
    const Ran ran = RunWelcome({"set", "--json", "--wait", "0.2", "nunca"});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.ends_with(InThisSystemsWords(
        "qwprogs.dat: O arquivo \"qwprogs.dat\" está bloqueado por outro programa (outra execução "
        "do Kelvra Admin ou do kelvra-welcome, ou um flock); nada foi gravado. Tente de novo "
        "quando ele terminar.\n")))
        << ran.err;
    // A reader waits for a change too, here not at all.
    const Ran shown = RunWelcome({"show", "-w", "0"});
    EXPECT_EQ(shown.status, 1);
    EXPECT_NE(shown.err.find("; nada foi lido."), std::string::npos) << shown.err;
    // A negative time is a mistake in the command, so the status is 2, as for other wrong usage,
    // and not the 1 of a file that is busy.
    EXPECT_EQ(RunWelcome({"set", "--wait", "-1", "x"}).status, 2);
    // Scripts can tell a busy file, which is worth another try, from other failures by this word
    // without reading the message.
    EXPECT_NE(ran.out.find("\"error\": \"busy\""), std::string::npos) << ran.out;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
}

// Readers share the lock: one holding it keeps no other reader waiting,
// while a change waits for it.
TEST_F(WelcomeFile, ReadersShareTheLock) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    // Opened for reading alone, as a reader of the message does. The object stays in scope to the
    // end of the test, so the lock is there during both runs.
    CheckedFile reader(OperatingSystemCalls(), GameLogicFileName, Access::ReadOnly);
    // Shared, and with no waiting at all. ASSERT, because without this lock the refusal of the
    // change below would have no cause.
    ASSERT_TRUE(reader.Lock(std::chrono::milliseconds(0), LockKind::Shared));
    // With a wait of 0 there is no second try: success means that the two shared locks stood side
    // by side.
    const Ran shown = RunWelcome({"show", "--wait", "0"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "\nBem-vindo ao servidor Kelvra!\n\n\n\n");
    // The same wait of 0 for a change, which needs the file to itself, so it fails at once while
    // the reader is there.
    EXPECT_EQ(RunWelcome({"set", "-q", "--wait", "0", "novo"}).status, 1);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith(Original));
}

// Ten runs started together, each with five lines of its own: every one
// succeeds (none gives up waiting for the others), and the file ends with
// one whole message. Lines of two runs mix too seldom here to be seen
// without the lock; TwoRuns.NeverMixTheirLines makes them meet.
TEST_F(WelcomeFile, TenRunsAtOnceLeaveOneWholeMessage) {
    // Which run comes last is left to chance, so the whole race is repeated a few times from a
    // fresh file.
    for (int round = 0; round < 3; ++round) {
        fs::remove(GameLogicFileName);
        WriteNewFile(GameLogicFileName, SampleWith(Original));
        std::vector<WelcomeMessage::Lines> messages;
        // Ten elements from the start, one for each thread to fill. The vector does not grow while
        // the threads run, so their elements stay where they are and no lock is needed.
        std::vector<Ran> runs(10);
        std::vector<std::thread> threads;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            WelcomeMessage::Lines lines;
            std::vector<std::string> arguments{"set"};
            for (std::size_t line = 0; line < MessageLineCount; ++line) {
                lines[line] = "run " + std::to_string(run) + " line " + std::to_string(line);
                arguments.push_back(lines[line]);
            }
            messages.push_back(lines);
            // The number and the arguments are copied into the thread, because the loop goes on to
            // change one and destroy the other while the thread is still starting. Only the vector
            // of results is shared.
            threads.emplace_back([&runs, run, arguments] { runs[run] = RunWelcome(arguments); });
        }
        // All threads must be done before their results are read, and before the next round
        // removes the file.
        for (auto& thread : threads) {
            thread.join();
        }
        for (const Ran& ran : runs) {
            EXPECT_EQ(ran.status, 0) << ran.err;
        }
        const auto now = testing::ReadWholeFile(GameLogicFileName);
        // Any of the ten messages may be the last one written, but it has to be the complete image
        // of one of them.
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                [&now](const auto& lines) { return now == SampleWith(lines); }))
            << "round " << round;
    }
}

// A deploy puts a new file in place while a run waits for the lock on the
// old one: the run writes into neither.
TEST_F(WelcomeFile, FileReplacedWhileWaitingGetsNothing) {
    const auto original = SampleWith(Original);
    WriteNewFile(GameLogicFileName, original);
    const std::string err = (scratch.path() / "err").string();
    std::optional<MessageLock> held(std::in_place, OperatingSystemCalls());
    bool said = false;
    std::thread deploy([&] {
        said = WaitUntilSaid(err, Waiting);
        // A rename keeps the file itself, so the waiting run's open file and the lock are now on
        // old.dat. The new file is put in under the old name before the lock is released, so the
        // run finds the exchange already complete.
        fs::rename(GameLogicFileName, "old.dat");
        // The new file has the same bytes as the old one on purpose. Contents therefore cannot
        // give the exchange away, and the run has to notice that the name leads to another file.
        WriteNewFile(GameLogicFileName, original);
        held.reset();
    });
    const Ran ran = RunWelcome({"set", "-w", "60", "nova"}, {.errorPath = err});
    deploy.join();
    EXPECT_TRUE(said);
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(
        ran.err.ends_with("foi trocado ou alterado por outro programa depois de lido; "
                          "nada foi gravado. Tente de novo.\n"))
        << ran.err;
    // The old file would get the message if the run wrote through the file it had open, and the
    // new one if it simply opened the name again. Both have to be untouched.
    EXPECT_EQ(testing::ReadWholeFile("old.dat"), original);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
}

#ifdef _WIN32
// A folder's path as Explorer copies it, in quotes and ending in a
// backslash: the folder, with the command after it still a command.
TEST_F(WelcomeFile, AQuotedFolderEndingInABackslash) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    const std::string dir = fs::canonical(scratch.path()).string();
    // The command line is passed as raw text, since a list of arguments would be quoted properly
    // on the way. By the usual Windows rules a backslash before a quote makes the quote part of
    // the argument, so the folder's argument swallows the rest, " show" included, and the program
    // has to take the two apart again.
    const Ran shown = RunWelcome({}, {.commandLine = "-C \"" + dir + "\\\" show"});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(shown.out, "\nBem-vindo ao servidor Kelvra!\n\n\n\n");
    // The same folder as the last thing on the line, where nothing follows the stray quote. The
    // message before it must be stored as it was typed.
    const Ran set = RunWelcome({}, {.commandLine = "set \"Bem-vindo\" -C \"" + dir + "\\\""});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"Bem-vindo", "", "", "", ""}));
}
#endif

#ifndef _WIN32
// A file larger than the memory the run may take: words, not an exception's
// name, and nothing written.
TEST_F(WelcomeFile, TooLittleMemoryToReadTheFileIsSaid) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer maps terabytes of shadow memory at start: no limit on the "
                    "address space leaves it room; the suite without it runs this";
#endif
    // Made empty and then stretched, since writing 512 MiB of real data would be slow and would
    // need the space.
    WriteNewFile(GameLogicFileName, std::vector<std::byte>{});
    // Sparse: no disk is used for it.
    fs::resize_file(GameLogicFileName, std::uint64_t{512} << 20);
    // An absolute path, because the shell runs it from the scratch directory and not from where
    // the tests were started.
    const std::string program = fs::absolute(tests::WelcomeProgram).string();
    // ulimit -v counts in KiB, so 262144 is 256 MiB, half the size of the file. The limit is set
    // in a shell of its own, which leaves the tests' process alone, and exec replaces that shell,
    // so the status is the program's own. The program's path arrives as "$0", the first argument
    // after the script.
    const Ran ran =
        testing::RunProgram("/bin/sh", {"-c", "ulimit -v 262144 && exec \"$0\" set a", program});
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.ends_with("qwprogs.dat: memória insuficiente para ler o arquivo.\n"))
        << ran.err;
    // The size is checked and not the contents, which would take as much memory to read as the
    // test is about.
    EXPECT_EQ(fs::file_size(GameLogicFileName), std::uint64_t{512} << 20);
}

// A directory whose name is no UTF-8: the JSON still comes, with the path
// whole in "file_hex".
TEST_F(WelcomeFile, JsonOfAPathThatIsNoUtf8) {
    // The byte 0xFF occurs nowhere in UTF-8, so no reading of this name as text can succeed.
    const std::string name = "servidor\xFF";
    fs::create_directory(name);
    WriteNewFile(fs::path(name) / GameLogicFileName, SampleWith(Original));
    const std::string dir = fs::canonical(scratch.path()).string() + "/" + name;
    // The expected value of "file_hex": two lower-case digits for each byte of the whole path. "s"
    // is 0x73 and gives "73", and the odd byte gives "ff".
    std::string hex;
    for (const char byte : dir + "/qwprogs.dat") {
        constexpr char Digits[] = "0123456789abcdef";
        // The cast comes first, since char may be signed: 0xFF would then be -1, and shifting or
        // masking it as it stands would not give a valid index into the digits in each case.
        hex += Digits[static_cast<unsigned char>(byte) >> 4];
        hex += Digits[static_cast<unsigned char>(byte) & 0xF];
    }
    // -C takes any name the system takes, as the directory started in.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"-C", name, "show", "--json"}, {"set", "-C", name, "--json", "a"}}) {
        const Ran ran = RunWelcome(arguments);
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_NE(ran.out.find("\"file_hex\": \"" + hex + "\""), std::string::npos) << ran.out;
        // In the readable field the bad byte is replaced by U+FFFD, whose UTF-8 form is EF BF BD,
        // so the output is valid JSON. The slash after it shows that just the one byte was
        // replaced.
        EXPECT_NE(ran.out.find("servidor\xEF\xBF\xBD/qwprogs.dat"), std::string::npos) << ran.out;
    }
    // Its words show the name in UTF-8, U+FFFD for the byte that is none.
    const Ran missing = RunWelcome({"-C", name + "/nada", "show"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.starts_with("kelvra-welcome: servidor\xEF\xBF\xBD/nada: diretório"))
        << missing.err;
    // From inside the directory, with no -C: the program now has to get the odd name from the
    // system, and must cope with it just the same.
    fs::current_path(name);
    EXPECT_EQ(RunWelcome({"show", "--json"}).status, 0);
    // The second pass of the loop stored "a", so the file read here shows that the name with the
    // odd byte led to the right file for writing as well.
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"a", "", "", "", ""}));
}
#endif

#ifndef _WIN32
// A parent that left its pipe non-blocking, its writer a moment late: the
// lines are waited for, not taken as none.
TEST_F(WelcomeFile, NonBlockingPipeIsReadToItsEnd) {
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    int pipe[2];
    // Closed on exec, so the program does not inherit the writing end. If it did, it would hold a
    // writer to its own input and would wait for an end that never came.
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    // The flag belongs to the open pipe and not to the descriptor's number, so it is still in
    // force when the program reads this end as its standard input.
    ASSERT_EQ(::fcntl(pipe[0], F_SETFL, O_NONBLOCK), 0);
    // Started without waiting for the end, since the test has to write to the program while it
    // runs.
    testing::ChildProcess child(tests::WelcomeProgram, {"set", "--from", "-"},
                                {.inputDescriptor = pipe[0]});
    ::close(pipe[0]);
    // Long enough for the program to start and try to read while the pipe is still empty. In
    // non-blocking mode that read fails at once instead of waiting, and a program that took this
    // for the end of the input would report no lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::string lines = "atrasada\n";
    // The full count shows that the line went into the pipe whole. The closing after it is what
    // tells the program that no more lines follow.
    EXPECT_EQ(::write(pipe[1], lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(pipe[1]);
    // Collects the status and the output now that the input has ended.
    const Ran ran = child.Wait();
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), SampleWith({"atrasada", "", "", "", ""}));
}
#endif

#ifndef _WIN32
// Libraries come from the system's directories only: one of the same name in
// the directory the program starts in (a game folder others may write to)
// is never loaded.
TEST(WelcomeLibraries, NoneIsTakenFromTheDirectoryItStartsIn) {
    // Made here because this test has no fixture. It has to come before the files are written, so
    // that they land in the directory the program is then started in.
    const testing::ScratchDirectory scratch;
    for (const char* name : {"libc.so.6", "libstdc++.so.6"}) {
        // Deliberately no libraries at all: a loader that picked one of them up would fail before
        // the program's first line, so a run that succeeds shows that neither was used.
        std::ofstream(name) << "not a library\n";
    }
    const Ran ran = RunWelcome({"--version"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    // rfind with position 0 looks at the start of the text alone, so this means "begins with". The
    // number after the name is left to other tests.
    EXPECT_EQ(ran.out.rfind("kelvra-welcome ", 0), 0u) << ran.out;
}
#endif

// Each help fits a terminal of 80 columns; the commands' show an example.
TEST(WelcomeHelp, FitsEightyColumnsAndShowsAnExample) {
    // The last entry asks for the help of `set` in the short form and after a -C, which must lead
    // to the same kind of text.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--help"}, {"show", "--help"}, {"set", "--help"}, {"-C", ".", "set", "-h"}}) {
        const Ran ran = RunWelcome(arguments);
        ASSERT_EQ(ran.status, 0) << arguments.front();
        // Counts characters and not bytes. A byte of the form 10xxxxxx continues a UTF-8 character
        // and is passed over, so "ç", two bytes long, counts as one column. A line of exactly 80
        // is accepted and the 81st character fails.
        std::size_t columns = 0;
        for (const char byte : ran.out) {
            if (byte == '\n') {
                columns = 0;
            } else if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 && ++columns > 80) {
                // Reported once for each help and then left, since one line that is too long would
                // otherwise fail again at each further character.
                ADD_FAILURE() << "past 80 columns in the help of " << arguments.front();
                break;
            }
        }
        // The general help is the one entry with a single argument; the others name a command, and
        // those are the ones that owe an example.
        if (arguments.size() > 1) {
            EXPECT_NE(ran.out.find("Exemplo"), std::string::npos) << ran.out;
        }
    }
}

}  // namespace
}  // namespace kelvra
