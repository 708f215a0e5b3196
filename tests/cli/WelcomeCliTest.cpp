// kelvra-welcome run as a process, as a user or a script runs it: each row is
// a command line and the file it finds, and says what the program must print,
// how it must exit, and what the file must hold afterwards.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "GameViewCases.h"
#include "PosixSupport.h"
#include "Programs.h"
#include "SampleGameFile.h"
#include "Support.h"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

enum class File { Sample, ReadOnlySample, ControlBytes, NoMarker, Missing };

using Ran = testing::ProgramRun;
using testing::ReadTextFile;

// Runs kelvra-welcome with `arguments` in the current directory, `input` on
// its standard input, optionally as an unprivileged user.
Ran RunWelcome(const std::vector<std::string>& arguments, const std::string& input,
               bool unprivileged) {
    const fs::path io = fs::temp_directory_path() / ("kelvra-cli-io-" + std::to_string(::getpid()));
    fs::create_directories(io);
    std::ofstream(io / "in", std::ios::binary) << input;
    const pid_t child = ::fork();
    if (child == 0) {
        // Opened before giving up root, which may not create files here.
        const int in = ::open((io / "in").c_str(), O_RDONLY);
        const int out = ::open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(121);
        }
        if (unprivileged && !testing::DropRoot().empty()) {
            ::_exit(120);
        }
        std::vector<char*> argv{const_cast<char*>(tests::WelcomeProgram)};
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(tests::WelcomeProgram, argv.data());
        ::_exit(122);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    Ran ran{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(io / "out"),
            ReadTextFile(io / "err")};
    fs::remove_all(io);
    return ran;
}

constexpr std::size_t Marker = 100;

std::vector<std::byte> SampleWith(const WelcomeMessage::Lines& lines) {
    return MakeSampleGameFile(
        {.fillerBefore = Marker, .fillerAfter = 50, .message = WelcomeMessage(lines)});
}

// The sample the rows start from.
const WelcomeMessage::Lines Original = {"", "Bem-vindo ao servidor Kelvra!", "", "", ""};

struct CliCase {
    const char* name;
    std::vector<std::string> arguments{};
    File file = File::Sample;
    // Exit status, and what standard error must be; "{file}" stands for the
    // full path of qwprogs.dat, "{dir}" for the scratch directory.
    int status = 0;
    std::string err{};
    // What standard output must be, or hold when `outContains`.
    std::string out{};
    bool outContains = false;
    // The five slots afterwards, in Windows-1252; none: the file is unchanged.
    std::optional<WelcomeMessage::Lines> written{};
    std::string input{};
    bool unprivileged = false;
    bool needsRoot = false;
};

void PrintTo(const CliCase& row, std::ostream* out) {
    *out << row.name;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

class Welcome : public ::testing::TestWithParam<CliCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(Welcome, PrintsExitsAndWritesAsTheRowSays) {
    const CliCase& row = GetParam();
    if (row.needsRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "checks root's view of a read-only file: run the tests as root";
    }
    std::vector<std::byte> before;
    switch (row.file) {
        case File::Sample:
        case File::ReadOnlySample:
            before = SampleWith(Original);
            break;
        case File::ControlBytes:
            before = SampleWith(Original);
            before[Marker + 31 + 41 * 2] = std::byte{0x07};
            before[Marker + 31 + 41 * 2 + 1] = std::byte{0x81};
            before[Marker + 31 + 41 * 2 + 2] = std::byte{0xE7};
            break;
        case File::NoMarker:
            before = testing::Bytes("no welcome message in here");
            break;
        case File::Missing:
            break;
    }
    if (row.file != File::Missing) {
        WriteNewFile(GameLogicFileName, before);
    }
    if (row.file == File::ReadOnlySample) {
        fs::permissions(GameLogicFileName, fs::perms(0444));
    }
    const std::string dir = fs::canonical(scratch.path()).string();
    std::vector<std::string> arguments;
    for (const auto& argument : row.arguments) {
        arguments.push_back(Replaced(argument, "{dir}", dir));
    }

    const Ran ran = RunWelcome(arguments, row.input, row.unprivileged);

    EXPECT_EQ(ran.status, row.status);
    const auto expanded = [&dir](const std::string& text) {
        return Replaced(Replaced(text, "{file}", dir + "/qwprogs.dat"), "{dir}", dir);
    };
    EXPECT_EQ(ran.err, expanded(row.err));
    if (row.outContains) {
        EXPECT_NE(ran.out.find(row.out), std::string::npos) << ran.out;
    } else {
        EXPECT_EQ(ran.out, expanded(row.out));
    }
    if (row.file == File::Missing) {
        EXPECT_FALSE(fs::exists(GameLogicFileName));
    } else {
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
                  row.written ? SampleWith(*row.written) : before);
    }
}

const std::string Usage =
    "Uso: kelvra-welcome COMANDO [OPÇÕES]\n"
    "Mostra ou altera a mensagem de boas-vindas do qwprogs.dat de um servidor QuakeWorld.\n\n"
    "Comandos:\n"
    "  show   mostra as cinco linhas da mensagem\n"
    "  set    grava até cinco linhas, cada uma centrada em 40 colunas\n\n"
    "Opções:\n  -h, --help   mostra esta ajuda\n"
    "  --version    mostra a versão\n\n"
    "\"kelvra-welcome COMANDO --help\" descreve as opções de cada comando.\n";
// A line of set -v's listing.
std::string Quoted(const std::string& line) {
    return "  \"" + line + "\"\n";
}

const std::string Fourty(40, 'x');
const std::string FourtyOne(41, 'x');

INSTANTIATE_TEST_SUITE_P(
    CommandLines, Welcome,
    ::testing::Values(
        // Usage.
        CliCase{.name = "NoArguments",
                .arguments = {},
                .status = 2,
                .err = Usage + "kelvra-welcome: falta o comando.\n"},
        CliCase{.name = "Help",
                .arguments = {"--help"},
                .out = "Uso: kelvra-welcome COMANDO [OPÇÕES]\n",
                .outContains = true},
        CliCase{.name = "SetHelp",
                .arguments = {"set", "--help"},
                .out = "Uso: kelvra-welcome set [opções] [LINHA…]\n",
                .outContains = true},
        CliCase{.name = "Version", .arguments = {"--version"}, .out = "kelvra-welcome 1.0.0\n"},
        CliCase{.name = "UnknownOption",
                .arguments = {"set", "--centre", "a"},
                .status = 2,
                .err = "kelvra-welcome: Opção desconhecida 'centre'.\n"
                       "Veja \"kelvra-welcome set --help\".\n"},
        CliCase{.name = "UnknownCommand",
                .arguments = {"write", "a"},
                .status = 2,
                .err = Usage + "kelvra-welcome: comando desconhecido: write\n"},
        // show.
        CliCase{.name = "ShowSample",
                .arguments = {"show"},
                .out = "\n     Bem-vindo ao servidor Kelvra!\n\n\n\n"},
        CliCase{.name = "ShowRaw",
                .arguments = {"show", "--raw"},
                .out = std::string(40, ' ') + "\n" + std::string(5, ' ') +
                       "Bem-vindo ao servidor Kelvra!" + std::string(6, ' ') + "\n" +
                       std::string(40, ' ') + "\n" + std::string(40, ' ') + "\n" +
                       std::string(40, ' ') + "\n"},
        CliCase{.name = "ShowReadOnlyFile",
                .arguments = {"show", "-C", "{dir}"},
                .file = File::ReadOnlySample,
                .out = "\n     Bem-vindo ao servidor Kelvra!\n\n\n\n"},
        CliCase{.name = "ShowControlBytes",
                .arguments = {"show"},
                .file = File::ControlBytes,
                .out = "\n     Bem-vindo ao servidor Kelvra!\n\\x07\\x81ç\n\n\n"},
        // set.
        CliCase{.name = "SetNoLines", .arguments = {"set"}, .written = WelcomeMessage::Lines{}},
        CliCase{
            .name = "SetOneLine",
            .arguments = {"set", "Olá"},
            .err = "kelvra-welcome: linha 1: No jogo, \"á\" aparece como \"a\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"Ol\xE1", "", "", "", ""}},
        CliCase{
            .name = "SetOneLineMiddle",
            .arguments = {"set", "--middle", "Olá"},
            .err = "kelvra-welcome: linha 1: No jogo, \"á\" aparece como \"a\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "", "Ol\xE1", "", ""}},
        CliCase{
            .name = "SetTwoLinesMiddle",
            .arguments = {"set", "--middle", "Bem-vindo!", "Regras: sem trapaça"},
            .err = "kelvra-welcome: linha 2: No jogo, \"ç\" aparece como \"g\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "Bem-vindo!",
                                             "Regras: sem trapa\xE7"
                                             "a",
                                             "", ""}},
        CliCase{
            .name = "SetThreeLines",
            .arguments = {"set", "um", "  dois", "três"},
            .err = "kelvra-welcome: linha 3: No jogo, \"ê\" aparece como \"j\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"um", "  dois", "tr\xEAs", "", ""}},
        CliCase{
            .name = "SetThreeLinesMiddle",
            .arguments = {"set", "--middle", "um", "dois", "três"},
            .err = "kelvra-welcome: linha 3: No jogo, \"ê\" aparece como \"j\" em cor de bronze.\n",
            .written = WelcomeMessage::Lines{"", "um", "dois", "tr\xEAs", ""}},
        CliCase{.name = "SetFourLinesMiddle",
                .arguments = {"set", "--middle", "1", "2", "3", "4"},
                .written = WelcomeMessage::Lines{"1", "2", "3", "4", ""}},
        CliCase{.name = "SetFiveLines",
                .arguments = {"set", "--middle", "1", "2", "€", "4", Fourty},
                .err = "kelvra-welcome: linha 3: No jogo, \"€\" aparece como um símbolo do "
                       "próprio jogo (\\x00) em cor de bronze.\n",
                .written = WelcomeMessage::Lines{"1", "2", "\x80", "4", Fourty}},
        CliCase{.name = "SetFiveLinesVerbose",
                .arguments = {"set", "-v", "a", "", "", "", "e"},
                .out = "{file}\n" + Quoted(LayOutLine("a")) + Quoted(std::string(40, ' ')) +
                       Quoted(std::string(40, ' ')) + Quoted(std::string(40, ' ')) +
                       Quoted(LayOutLine("e")),
                .written = WelcomeMessage::Lines{"a", "", "", "", "e"}},
        CliCase{.name = "QuietWarnsOfNothing",
                .arguments = {"set", "--quiet", "Olá", "ação"},
                .written = WelcomeMessage::Lines{"Ol\xE1", "a\xE7\xE3o", "", "", ""}},
        CliCase{.name = "PlainTakesTheAccentsOff",
                .arguments = {"set", "--plain", "Olá, ação!", "É PROIBIDO", "€ 5"},
                .err = "kelvra-welcome: linha 3: No jogo, \"€\" aparece como um símbolo do "
                       "próprio jogo (\\x00) em cor de bronze.\n",
                .written = WelcomeMessage::Lines{"Ola, acao!", "E PROIBIDO", "\x80 5", "", ""}},
        CliCase{.name = "ShowAsTheGameDrawsIt",
                .arguments = {"show", "--as-game"},
                .file = File::ControlBytes,
                .out = "\n     Bem-vindo ao servidor Kelvra!\n\\x07\\x01g\n\n\n"},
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
                .input = "Bem-vindo\r\nao servidor\r\n"},
        CliCase{.name = "FromStandardInputKeepsOneEmptyLastLine",
                .arguments = {"set", "--from", "-"},
                .written = WelcomeMessage::Lines{"a", "", "c", "", ""},
                .input = "a\n\nc\n\n"},
        CliCase{.name = "FromInvalidUtf8",
                .arguments = {"set", "--from", "-"},
                .status = 2,
                .err = "kelvra-welcome: -: linha 2, byte 5: não é texto UTF-8.\n",
                .input = "certo\nol\xC3\xA1\xFF\n"},
        CliCase{.name = "FromAndLines",
                .arguments = {"set", "--from", "-", "a"},
                .status = 2,
                .err = "kelvra-welcome: as linhas vêm de --from ou da linha de comando, não de "
                       "ambos.\n"},
        // The file.
        CliCase{.name = "MissingDirectory",
                .arguments = {"set", "-C", "{dir}/nao-existe", "a"},
                .status = 1,
                .err = "kelvra-welcome: {dir}/nao-existe: diretório não encontrado.\n"},
        CliCase{.name = "MissingFile",
                .arguments = {"show"},
                .file = File::Missing,
                .status = 1,
                .err = "kelvra-welcome: {file}: File not found.\n"},
        CliCase{.name = "NoMarker",
                .arguments = {"set", "a"},
                .file = File::NoMarker,
                .status = 1,
                .err = "kelvra-welcome: {file}: O arquivo \"qwprogs.dat\" não contém mensagem de "
                       "boas-vindas que possa ser alterada.\n"},
        CliCase{.name = "ReadOnlyFileAsRoot",
                .arguments = {"set", "a"},
                .file = File::ReadOnlySample,
                .status = 1,
                .err = "kelvra-welcome: {file}: File access denied.\n",
                .needsRoot = true},
        CliCase{.name = "ReadOnlyFileUnprivileged",
                .arguments = {"set", "a"},
                .file = File::ReadOnlySample,
                .status = 1,
                .err = "kelvra-welcome: {file}: File access denied.\n",
                .unprivileged = true}),
    [](const auto& info) { return std::string(info.param.name); });

// Each character the game recolours: set warns of it in the window's words,
// and show --as-game prints what the players will read (plain: not a
// terminal).
class GameView : public ::testing::TestWithParam<testing::GameViewCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(GameView, SetWarnsAndShowAsGamePrintsWhatPlayersRead) {
    const auto& row = GetParam();
    WriteNewFile(GameLogicFileName, SampleWith(Original));
    const Ran set = RunWelcome({"set", "--middle", std::string("[") + row.typed + "]"}, "", false);
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.err, std::string("kelvra-welcome: linha 1: ") + row.balloon + ".\n");
    const Ran shown = RunWelcome({"show", "--as-game"}, "", false);
    EXPECT_EQ(shown.out, std::string("\n\n") + std::string(18, ' ') + "[" + row.shown + "]\n\n\n");
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
              SampleWith({"", "", std::string("[") + char(row.stored) + "]", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(Characters, GameView, ::testing::ValuesIn(testing::GameViewCases));

}  // namespace
}  // namespace kelvra
