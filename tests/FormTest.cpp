// The window's own decisions, shared by both windows: what a paste puts
// where and what its balloon says, and the layout every window is built of.
#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Balloons.h"
#include "CommandLine.h"
#include "Failures.h"
#include "Form1.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra::form {
namespace {

// One row of the paste table: the field a paste starts in, its text and selection, the clipboard,
// and the plan expected back. Lines count from 0 here but from 1 in the balloons, so a cut in
// field 0 is reported as "linha 1". An empty balloon means there is nothing to tell.
struct PasteCase {
    const char* name;
    std::size_t line;
    const char* field;  // UTF-8, the field's text before
    std::size_t selectionStart;
    std::size_t selectionLength;
    // A std::string rather than a const char* because one row builds its clipboard by joining
    // pieces around Forty.
    std::string clipboard;  // UTF-8
    bool refused;
    const char* insertion;
    // Texts for the fields after the first, in order. They replace what those fields hold, while
    // the insertion goes into the first field at its selection.
    std::vector<std::string> below;
    const char* balloon;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PasteCase. Without it a failing row is printed as raw bytes.
void PrintTo(const PasteCase& row, std::ostream* out) {
    *out << row.name;
}

class Pastes : public ::testing::TestWithParam<PasteCase> {};

// Runs PlanPaste on one row and compares the whole plan. The checks are EXPECT, not ASSERT, so a
// row that fails on one part still reports the others.
TEST_P(Pastes, LandWhereTheyFitOrAreTold) {
    const auto& row = GetParam();
    const std::u16string field = FromUtf8(row.field);
    const PastePlan plan = PlanPaste(row.line, {field, row.selectionStart, row.selectionLength},
                                     FromUtf8(row.clipboard));
    EXPECT_EQ(plan.refused, row.refused);
    EXPECT_EQ(ToUtf8(plan.insertion), row.insertion);
    // Converted to UTF-8 so the list compares directly with the row's strings and a mismatch
    // prints as readable text.
    std::vector<std::string> below;
    for (const auto& text : plan.below) {
        below.push_back(ToUtf8(text));
    }
    EXPECT_EQ(below, row.below);
    EXPECT_EQ(ToUtf8(plan.balloon), row.balloon);
}

// Exactly the 40 characters a line may hold; with "yz" added it is 42, and the cut must give back
// this same string. The parentheses matter: braces would choose the initializer-list constructor
// and make a string of two characters.
const std::string Forty(40, 'x');

INSTANTIATE_TEST_SUITE_P(
    Form, Pastes,
    ::testing::Values(
        PasteCase{
            "OneLineAndItsLineBreak", 0, "", 0, 0, "Bem-vindo\r\n", false, "Bem-vindo", {}, ""},
        PasteCase{"LinesReplaceTheFieldsBelow",
                  2,
                  "ab",
                  1,
                  0,
                  "um\r\ndois\ntr\xC3\xAAs",
                  false,
                  "um",
                  {"dois", "tr\xC3\xAAs"},
                  "No jogo, \"\xC3\xAA\" aparece como \"j\" em cor de bronze."},
        // Decomposed "é" (e + U+0301): one character when it lands.
        PasteCase{"ComposedFirst",
                  0,
                  "",
                  0,
                  0,
                  "cafe\xCC\x81",
                  false,
                  "caf\xC3\xA9",
                  {},
                  "No jogo, \"\xC3\xA9\" aparece como \"i\" em cor de bronze."},
        // Each kind of glyph the game draws otherwise, by its first character.
        PasteCase{"EachKindOfGlyph",
                  0,
                  "",
                  0,
                  0,
                  "‘KTX‘ žžŸ “” €ƒ‚",
                  false,
                  "‘KTX‘ žžŸ “” €ƒ‚",
                  {},
                  "No jogo, \"‘\" aparece como \"]\" dourado, um símbolo do próprio jogo. No "
                  "jogo, \"ž\" aparece como um símbolo do próprio jogo (\"═\"). No jogo, \"“\" "
                  "aparece como \"1\" dourado, um símbolo do próprio jogo. No jogo, \"€\" aparece "
                  "como um símbolo do próprio jogo (\"├\")."},
        // A line copied from a mod's source keeps its backslashes here.
        PasteCase{"EscapesAsTyped",
                  0,
                  "",
                  0,
                  0,
                  "\\[KTX\\] \\sBem-vindo\\s",
                  false,
                  "\\[KTX\\] \\sBem-vindo\\s",
                  {},
                  "O texto colado tem códigos de escape do QuakeC (\\[, \\s...): a janela grava o "
                  "texto como foi digitado, com as barras invertidas; \"Colar escapes do "
                  "QuakeC\", no menu do campo, lê os códigos."},
        PasteCase{"EmptyClipboard", 1, "ok", 2, 0, "", false, "", {}, ""},
        PasteCase{"MoreLinesThanFields",
                  3,
                  "",
                  0,
                  0,
                  "a\nb\nc\nd",
                  false,
                  "a",
                  {"b"},
                  "2 linha(s) do texto colado não couberam e não foram coladas."},
        // 30 characters stay, 10 of them selected: 20 free.
        PasteCase{"FirstLineCutToWhatIsFree",
                  0,
                  "012345678901234567890123456789",
                  5,
                  10,
                  "abcdefghijklmnopqrstuvwxyz",
                  false,
                  "abcdefghijklmnopqrst",
                  {},
                  "A linha 1 passou de 40 caracteres e foi cortada."},
        PasteCase{"LowerLineCutAndLinesLeftOver",
                  3,
                  "",
                  0,
                  0,
                  "a\n" + Forty + "yz\nc",
                  false,
                  "a",
                  {Forty},
                  "A linha 5 passou de 40 caracteres e foi cortada; 1 linha(s) do texto colado "
                  "não couberam e não foram coladas."},
        PasteCase{"ARefusedCharacterRefusesItAll",
                  2,
                  "",
                  0,
                  0,
                  "bom\ndia\tx",
                  true,
                  "",
                  {},
                  "O caractere de controle U+0009 não pode ser gravado na mensagem (linha 2 do "
                  "texto colado). Nada foi colado."},
        PasteCase{"OneLineRefused",
                  0,
                  "",
                  0,
                  0,
                  "Za\xC5\xBC",
                  true,
                  "",
                  {},
                  "O caractere \"\xC5\xBC\" (U+017C) não existe no conjunto de caracteres da "
                  "mensagem (Windows-1252). Nada foi colado."}),
    [](const auto& info) { return std::string(info.param.name); });

// The last character wins if it is one the game shows differently; otherwise the first such
// character in the text is named. "ação" ends in a plain "o", so "ç" is told; "açõ" ends in "õ"
// (0xF5, less 0x80 is 0x75, "u"), so that one is. Text without such characters, empty text
// included, gives no balloon.
TEST(Balloons, GameColoursTellOfTheCharacterJustTypedElseTheFirst) {
    EXPECT_EQ(GameColoursBalloon(u"Servidor #1"), std::nullopt);
    EXPECT_EQ(GameColoursBalloon(u""), std::nullopt);
    EXPECT_EQ(ToUtf8(*GameColoursBalloon(FromUtf8("ação"))),
              "No jogo, \"ç\" aparece como \"g\" em cor de bronze.");
    EXPECT_EQ(ToUtf8(*GameColoursBalloon(FromUtf8("açõ"))),
              "No jogo, \"õ\" aparece como \"u\" em cor de bronze.");
    // For a single character the refusal stands alone, without the line number or the "Nada foi
    // colado" that a refused paste adds.
    EXPECT_EQ(ToUtf8(RefusalBalloon({U'\t', RefusedCharacter::Reason::ControlCharacter, 0})),
              "O caractere de controle U+0009 não pode ser gravado na mensagem.");
}

// A colour code just completed is told first; a recoloured character before
// a code that was there already.
TEST(Balloons, ColourCodesAreToldAsTheGameReadsThem) {
    const std::string words =
        " colunas na linha e nenhuma na tela, então a linha não aparece centrada, e ";
    EXPECT_EQ(GameColoursBalloon(u"&c12"), std::nullopt);
    EXPECT_EQ(GameColoursBalloon(u"R&B ^q"), std::nullopt);
    EXPECT_EQ(ToUtf8(*GameColoursBalloon(u"1^^2")),
              "\"^^\" é como o FTE escreve \"^\": ocupa 2 colunas na linha e uma na tela, então a "
              "linha não aparece centrada, e \"^^\" não aparece como texto.");
    EXPECT_EQ(ToUtf8(*GameColoursBalloon(FromUtf8("ação &cf00"))),
              "\"&cf00\" é um código de cor do ezquake e do FTE: ocupa 5" + words +
                  "\"&cf00\" não aparece como texto.");
    EXPECT_EQ(ToUtf8(*GameColoursBalloon(FromUtf8("^1ação"))),
              "No jogo, \"ç\" aparece como \"g\" em cor de bronze.");
    EXPECT_EQ(
        ToUtf8(*GameColoursBalloon(u"^1Kelvra")),
        "\"^1\" é um código de cor do FTE: ocupa 2" + words + "\"^1\" não aparece como texto.");
}

// An undo takes back the whole of the last paste while the fields hold what
// it left, once; after any other edit it is the field's own.
// "Colar escapes do QuakeC": the clipboard read with the command line's
// --escapes rule, as the characters of its bytes; a malformed escape, or a
// byte no field can hold, named, and nothing pasted.
TEST(Balloons, EscapesPasteAsTheCompilerReadsThem) {
    const struct {
        const char* clipboard;
        const char* text;     // UTF-8; empty: nothing pasted
        const char* balloon;  // the start of the balloon
    } rows[] = {
        {"\\sBem-vindo\\s", "Âåí\u00ADöéîäï", ""},
        {"\\sa\\s\r\nb \\x80\\x93", "á\nb €“", ""},
        // The game's symbols as their glyph characters.
        {"\\[KTX\\]", "\uE010KTX\uE011", ""},
        {"ok\n\\<\\-\\>\\x9d\\x7f", "ok\n\uE01D\uE01E\uE01F\uE09D\uE07F", ""},
        {"a\\{}b", "", "O byte \\x00 acaba a mensagem do jogo"},
        {"a\n\\n", "", "O byte \\x0a (linha 2 do texto colado) quebra a linha"},
        {"\\q", "", "\"\\q\""},
        {"Ω", "", "O caractere \"Ω\""},
    };
    for (const auto& row : rows) {
        const form::EscapedPaste read = form::ReadEscapedPaste(FromUtf8(row.clipboard));
        EXPECT_EQ(ToUtf8(read.text), row.text) << row.clipboard;
        EXPECT_TRUE(ToUtf8(read.balloon).starts_with(row.balloon))
            << row.clipboard << ": " << ToUtf8(read.balloon);
        if (*row.balloon != '\0') {
            EXPECT_TRUE(ToUtf8(read.balloon).ends_with("Nada foi colado.")) << row.clipboard;
        }
    }
}

// An undo takes back the whole of the last paste while the fields hold what
// it left, once; after any other edit it is the field's own.
TEST(Undo, TakesBackTheWholePasteWhileTheFieldsHoldWhatItLeft) {
    // The two states look like "A\nB\nC" pasted at the end of the second field: "A" joins "dois",
    // "B" replaces the third field and "C" fills the fourth.
    const FieldTexts before{u"um", u"dois", u"tr\u00EAs", u"", u""};
    const FieldTexts after{u"um", u"doisA", u"B", u"C", u""};
    PasteUndo undo;
    EXPECT_FALSE(undo.Due(before));
    undo.Pasted(before, after);
    FieldTexts typedAfter = after;
    typedAfter[3] = u"Cx";
    // One changed field is enough to refuse the undo, but the refusal does not use up the recorded
    // paste: the next line finds it still due once the fields match again.
    EXPECT_EQ(undo.Undo(typedAfter), std::nullopt);
    EXPECT_TRUE(undo.Due(after));
    EXPECT_EQ(undo.Undo(after), before);
    EXPECT_EQ(undo.Undo(after), std::nullopt);
    // A paste that changed nothing leaves the last one to undo.
    undo.Pasted(before, after);
    // Were this recorded, the undo below would give back "after" itself instead of "before".
    undo.Pasted(after, after);
    EXPECT_EQ(undo.Undo(after), before);
}

// The table both windows are built of and checked against: inside the
// client area, no two controls overlapping, one field per message line.
TEST(Layout, ControlsFitTheWindowAndDoNotOverlap) {
    // insert() reports whether the name was new, so a name used twice fails at its second control.
    std::set<std::string_view> names;
    std::size_t fields = 0;
    for (std::size_t i = 0; i < Controls.size(); ++i) {
        const Rect& a = Controls[i].bounds;
        EXPECT_TRUE(names.insert(Controls[i].name).second) << Controls[i].name;
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        // The right and bottom edges may touch the client area's limit but not pass it.
        EXPECT_LE(a.left + a.width, ClientWidth) << Controls[i].name;
        EXPECT_LE(a.top + a.height, ClientHeight) << Controls[i].name;
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < Controls.size(); ++j) {
            const Rect& b = Controls[j].bounds;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Shared edges count as apart: a control at left 0 with width 10 may stand
            // beside one at left 10.
            const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                               a.top + a.height <= b.top || b.top + b.height <= a.top;
            EXPECT_TRUE(apart) << Controls[i].name << " and " << Controls[j].name;
        }
        fields += Controls[i].kind == Kind::Field ? 1 : 0;
    }
    EXPECT_EQ(fields, MessageLineCount);
    // The count alone would not show FieldIndex pointing at a label or a button, so each message
    // line is looked up as well.
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        EXPECT_EQ(Controls[FieldIndex(line)].kind, Kind::Field);
    }
    EXPECT_EQ(Controls[OkIndex].kind, Kind::Button);
    EXPECT_EQ(DesignPixels(FacePoints), 11);
}

struct CommandLineCase {
    const char* name;
    std::vector<std::u16string> arguments;
    Startup::Kind kind;
    std::string text;  // UTF-8; for a directory, "." stands for the current one
};

void PrintTo(const CommandLineCase& row, std::ostream* out) {
    *out << row.name;
}

// Instantiated below, these tests run as the suite "Form/CommandLines". The plain TESTs named
// CommandLines are therefore a separate suite, which GoogleTest needs because tests of one suite
// must share a fixture class.
class CommandLines : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLines, AreAnsweredOrRefusedBeforeAnyWindow) {
    const auto& row = GetParam();
    const Startup startup = ParseCommandLine(row.arguments);
    EXPECT_EQ(startup.kind, row.kind);
    if (row.kind == Startup::Kind::Help) {
        // The help's first words; the whole text is the help's own.
        EXPECT_TRUE(ToUtf8(startup.text).starts_with(row.text)) << ToUtf8(startup.text);
    } else if (row.kind == Startup::Kind::OpenWindow && std::string(row.text) == ".") {
        EXPECT_TRUE(std::filesystem::path(startup.directory).is_absolute());
        EXPECT_TRUE(
            std::filesystem::equivalent(startup.directory, std::filesystem::current_path()));
    } else {
        EXPECT_EQ(ToUtf8(row.kind == Startup::Kind::OpenWindow ? startup.directory : startup.text),
                  row.text);
    }
}

// Each system's word for a directory, as the window's help has it.
#ifdef _WIN32
const std::string NotFound = "pasta não encontrada";
const std::string EmptyName = "o nome da pasta está vazio";
const std::string OnlyOne = "uma só pasta";
const std::string NotAFolder = "não é uma pasta";
#else
const std::string NotFound = "diretório não encontrado";
const std::string EmptyName = "o nome do diretório está vazio";
const std::string OnlyOne = "um só diretório";
const std::string NotAFolder = "não é um diretório";
#endif

INSTANTIATE_TEST_SUITE_P(
    Form, CommandLines,
    ::testing::Values(
        CommandLineCase{"None", {}, Startup::Kind::OpenWindow, ""},
        CommandLineCase{"ADirectory", {u"."}, Startup::Kind::OpenWindow, "."},
        CommandLineCase{
            "HelpWinsOverADirectory", {u".", u"--help"}, Startup::Kind::Help, "Uso: kelvra-admin"},
        CommandLineCase{"ShortHelp", {u"-h"}, Startup::Kind::Help, "Uso: kelvra-admin"},
        // As a desktop's menu starts it: ask, unless a directory came along.
        CommandLineCase{"AskWithoutADirectory", {u"--ask"}, Startup::Kind::AskForDirectory, ""},
        CommandLineCase{"AskWithADirectory", {u"--ask", u"."}, Startup::Kind::OpenWindow, "."},
        CommandLineCase{"Version", {u"--version"}, Startup::Kind::Version, "kelvra-admin 1.0.0\n"},
        CommandLineCase{"TwoDirectories",
                        {u".", u"."},
                        Startup::Kind::Refuse,
                        "kelvra-admin: " + OnlyOne +
                            ", não 2 argumentos.\n"
                            "Veja \"kelvra-admin --help\".\n"},
        CommandLineCase{"MissingDirectory",
                        {u"nao-existe"},
                        Startup::Kind::Refuse,
                        "kelvra-admin: nao-existe: " + NotFound +
                            ".\n"
                            "Veja \"kelvra-admin --help\".\n"},
        CommandLineCase{"EmptyDirectory",
                        {u""},
                        Startup::Kind::Refuse,
                        "kelvra-admin: \"\": " + EmptyName +
                            ".\n"
                            "Veja \"kelvra-admin --help\".\n"},
        CommandLineCase{"UnknownOption",
                        {u"--message=x"},
                        Startup::Kind::Refuse,
                        "kelvra-admin: Opção desconhecida '--message'.\n"
                        "Veja \"kelvra-admin --help\".\n"},
        // After "--", a name that starts with a dash is a directory's.
        CommandLineCase{"DashedNameAfterTheOptions",
                        {u"--", u"-x"},
                        Startup::Kind::Refuse,
                        "kelvra-admin: -x: " + NotFound +
                            ".\n"
                            "Veja \"kelvra-admin --help\".\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A shortcut's folder in quotes keeps its last backslash; an option, and
// whatever follows it, is read as the C runtime reads it.
TEST(CommandLines, KeepTheFoldersLastBackslashOnWindows) {
    using Arguments = std::vector<std::u16string>;
    EXPECT_EQ(ArgumentsOfWindowsCommandLine(
                  u"\"C:\\Kelvra\\kelvra-admin.exe\" --ask \"C:\\Jogos\\Meu Quake\\qw\\\""),
              (Arguments{u"--ask", u"C:\\Jogos\\Meu Quake\\qw\\"}));
    EXPECT_EQ(ArgumentsOfWindowsCommandLine(u"kelvra-admin.exe \"--x\\\" y"),
              (Arguments{u"--x\" y"}));
}

TEST(CommandLines, RefuseAFileGivenAsTheDirectory) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kelvra-form-test-not-a-directory";
    std::ofstream(file) << "x";
    const Startup startup = ParseCommandLine(std::vector{file.u16string()});
    std::filesystem::remove(file);
    EXPECT_EQ(startup.kind, Startup::Kind::Refuse);
    EXPECT_EQ(ToUtf8(startup.text), "kelvra-admin: " + ToUtf8(file.u16string()) + ": " +
                                        NotAFolder + ".\nVeja \"kelvra-admin --help\".\n");
}

// The desktop entry starts the program with --ask: a refusal then is one
// nobody may read on standard error, whatever else the arguments hold.
TEST(CommandLines, SayWhetherTheDesktopEntryStartedTheProgram) {
    using Arguments = std::vector<std::u16string>;
    // The refused directory does not clear the flag: kind and fromDesktop are set independently.
    const Startup refused = ParseCommandLine(Arguments{u"--ask", u"nao-existe"});
    EXPECT_EQ(refused.kind, Startup::Kind::Refuse);
    EXPECT_TRUE(refused.fromDesktop);
    EXPECT_TRUE(ParseCommandLine(Arguments{u"--ask"}).fromDesktop);
    // An unknown option ahead of --ask must not hide it, so the flag cannot depend on the parse
    // getting that far without an error.
    EXPECT_TRUE(ParseCommandLine(Arguments{u"--message", u"--ask"}).fromDesktop);
    EXPECT_FALSE(ParseCommandLine(Arguments{u"nao-existe"}).fromDesktop);
    // After "--" the same word is a directory's name, and no longer counts as the option.
    EXPECT_FALSE(ParseCommandLine(Arguments{u"--", u"--ask"}).fromDesktop);
}

// A path with spaces typed without quotes comes as several arguments: when
// together they name a directory, the refusal says to quote it.
TEST(CommandLines, HintToQuoteAPathWithSpaces) {
    testing::ScratchDirectory scratch;
    std::filesystem::create_directory(u"Meu Quake");
    const Startup startup = ParseCommandLine(std::vector<std::u16string>{u"Meu", u"Quake"});
    EXPECT_EQ(startup.kind, Startup::Kind::Refuse);
    EXPECT_EQ(ToUtf8(startup.text), "kelvra-admin: " + OnlyOne +
                                        ", não 2 argumentos.\n"
                                        "Um caminho com espaços vai entre aspas: \"Meu Quake\".\n"
                                        "Veja \"kelvra-admin --help\".\n");
}

#ifdef _WIN32
// How Windows' own programs are asked for their help.
TEST(CommandLines, AnswerSlashQuestionMarkWithTheHelp) {
    const Startup startup = ParseCommandLine(std::vector<std::u16string>{u"/?"});
    EXPECT_EQ(startup.kind, Startup::Kind::Help);
    EXPECT_TRUE(ToUtf8(startup.text).starts_with("Uso: kelvra-admin.exe")) << ToUtf8(startup.text);
}

// The system's namespace prefixes are kept, not folded into a drive's path.
TEST(CommandLines, TakeNamespacePathsAsGiven) {
    testing::ScratchDirectory scratch;
    // Made absolute first, because Windows does not resolve relative paths behind these prefixes.
    const std::u16string local = std::filesystem::absolute(scratch.path()).u16string();
    for (const std::u16string prefix : {u"\\\\?\\", u"\\\\.\\"}) {
        const Startup startup = ParseCommandLine(std::vector{prefix + local});
        EXPECT_EQ(startup.kind, Startup::Kind::OpenWindow) << ToUtf8(startup.text);
        // Compared as text on purpose: equivalent() would also accept the path with its prefix
        // dropped.
        EXPECT_EQ(ToUtf8(startup.directory), ToUtf8(prefix + local));
    }
}
#endif

// "Open with" and a desktop's %f give the game file itself: the window works
// in its directory.
TEST(CommandLines, TakeTheGameFilesDirectoryForTheFile) {
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / "kelvra-form-test-game-file";
    // Succeeds too when the directory is already there, for instance after an interrupted run.
    std::filesystem::create_directories(directory);
    std::ofstream(directory / GameLogicFileName) << "x";
    std::ofstream(directory / "other.dat") << "x";
    const Startup game = ParseCommandLine(std::vector{(directory / GameLogicFileName).u16string()});
    // An existing file in the same directory under another name is still refused, so it is the
    // game file's name that makes the difference.
    const Startup other = ParseCommandLine(std::vector{(directory / "other.dat").u16string()});
    EXPECT_EQ(game.kind, Startup::Kind::OpenWindow);
    EXPECT_TRUE(std::filesystem::path(game.directory).is_absolute());
    EXPECT_TRUE(std::filesystem::equivalent(game.directory, directory));
    EXPECT_EQ(other.kind, Startup::Kind::Refuse);
    // Removed last, since equivalent() above needs the directory to exist.
    std::filesystem::remove_all(directory);
}

// The stop box ends a failure's text with a full stop unless its last
// character already orders at or before ".": the same rule in both windows.
struct FullStopCase {
    const char* name;
    const char* text;  // UTF-8
    const char* shown;
};

void PrintTo(const FullStopCase& row, std::ostream* out) {
    *out << row.name;
}

class FullStops : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStops, AreAddedOnlyAfterCharactersAboveIt) {
    const auto& row = GetParam();
    // FailureBoxText takes an exception_ptr; make_exception_ptr gives one without a throw and
    // catch here.
    const auto failure = std::make_exception_ptr(std::runtime_error(row.text));
    EXPECT_EQ(ToUtf8(FailureBoxText(failure)), row.shown);
}

// "8" (0x38) orders after "." (0x2E) and gets a full stop; "!" (0x21) and ")" (0x29) order before
// it and do not. The accented rows guard against comparing signed bytes: in UTF-8 "é" ends in
// 0xA9, negative as a signed char, and would wrongly pass for a character below ".". An empty text
// stays empty rather than becoming a lone full stop.
INSTANTIATE_TEST_SUITE_P(
    Form, FullStops,
    ::testing::Values(FullStopCase{"Letter", "File not found", "File not found."},
                      FullStopCase{"Digit", "I/O error 28", "I/O error 28."},
                      FullStopCase{"AccentedLetter", "Não há café", "Não há café."},
                      FullStopCase{"AccentedCapital", "FEITO É", "FEITO É."},
                      FullStopCase{"FullStop", "Feito.", "Feito."},
                      FullStopCase{"ExclamationMark", "Feito!", "Feito!"},
                      FullStopCase{"ClosingParenthesis", "(Windows-1252)", "(Windows-1252)"},
                      FullStopCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An error number the box's texts have no words for gets the command
// line's words on a line of their own; a listed one keeps its text alone.
TEST(FailureBox, AddsTheWordsOfAnUnlistedNumber) {
#ifdef _WIN32
    const int loop = 1921;  // ERROR_CANT_RESOLVE_FILENAME
#else
    const int loop = ELOOP;
#endif
    const auto unlisted = std::make_exception_ptr(FailureFromSystemError(loop));
    EXPECT_EQ(ToUtf8(FailureBoxText(unlisted)),
              "I/O error " + std::to_string(loop) +
                  ".\nO caminho tem links simbólicos que apontam uns para os outros em laço.");
    const auto listed = std::make_exception_ptr(ShortWrite());
    EXPECT_EQ(ToUtf8(FailureBoxText(listed)), "Disk full.");
}

// "File access denied" stands for a file that may not be written, a
// directory by the file's name and a read-only file system: the box says
// which, in each system's word for a directory.
TEST(FailureBox, SaysWhichOfTheProblemsOfOneTextItIs) {
#ifdef _WIN32
    const std::string directory = "É uma pasta.";
#else
    const std::string directory = "É um diretório.";
#endif
    const std::pair<PathProblem, std::string> rows[] = {
        {PathProblem::Denied, "File access denied.\nSem permissão."},
        {PathProblem::IsADirectory, "File access denied.\n" + directory},
        {PathProblem::ReadOnlySystem,
         "File access denied.\nO sistema de arquivos só permite leitura."},
        {PathProblem::Missing, "File not found."},
    };
    for (const auto& [problem, shown] : rows) {
        const auto failure = std::make_exception_ptr(IoFailure(1, problem));
        EXPECT_EQ(ToUtf8(FailureBoxText(failure)), shown);
    }
}

}  // namespace
}  // namespace kelvra::form
