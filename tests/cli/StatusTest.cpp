// kelvra-welcome run in the tests' own process, its game-file steps through
// calls that fail where a row says: the exit status, the words and the
// JSON follow what the file holds afterwards, byte for byte.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Command.h"
#include "SampleGameFile.h"
#include "Support.h"
#include "WelcomePatch.h"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

// Standard output and error into files while the program runs in this
// process, put back after.
class CapturedStreams {
  public:
    CapturedStreams() {
        for (int stream : {1, 2}) {
            saved_[stream - 1] = ::dup(stream);
            const int file = ::open(Name(stream).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(file, stream);
            ::close(file);
        }
    }
    ~CapturedStreams() { Restore(); }
    CapturedStreams(const CapturedStreams&) = delete;
    CapturedStreams& operator=(const CapturedStreams&) = delete;

    // What the stream got (1: output, 2: error), once restored.
    std::string Text(int stream) {
        Restore();
        std::ifstream in(Name(stream), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    static std::string Name(int stream) { return stream == 1 ? "stdout.txt" : "stderr.txt"; }
    void Restore() {
        for (int stream : {1, 2}) {
            if (saved_[stream - 1] >= 0) {
                ::dup2(saved_[stream - 1], stream);
                ::close(saved_[stream - 1]);
                saved_[stream - 1] = -1;
            }
        }
    }
    int saved_[2] = {-1, -1};
};

struct Ran {
    int status;
    std::string out;
    std::string err;
};

Ran RunInProcess(const std::vector<std::string>& arguments, SystemCalls& calls) {
    CapturedStreams captured;
    const int status = welcome::RunProgram(arguments, calls);
    const std::string out = captured.Text(1);
    return {status, out, captured.Text(2)};
}

constexpr std::size_t Marker = 64;
const WelcomeMessage::Lines Old = {"um", "dois", "tres", "quatro", "cinco"};
const WelcomeMessage::Lines New = {"A", "B", "C", "D", "E"};
const std::vector<std::string> SetNew = {"set", "--json", "A", "B", "C", "D", "E"};

std::vector<std::byte> Sample(const WelcomeMessage::Lines& lines) {
    return MakeSampleGameFile(
        {.fillerBefore = Marker, .fillerAfter = 16, .message = WelcomeMessage(lines)});
}

void PutFile(const WelcomeMessage::Lines& lines) {
    fs::remove(GameLogicFileName);
    WriteNewFile(GameLogicFileName, Sample(lines));
}

// The 1-based number of the `nth` call of `step` (0 the first) in a
// successful run of `arguments` on the file of the old message.
std::size_t CallOf(const std::vector<std::string>& arguments, testing::Step step, std::size_t nth) {
    PutFile(Old);
    testing::RecordingCalls recorded;
    EXPECT_EQ(RunInProcess(arguments, recorded).status, 0);
    std::size_t seen = 0;
    for (std::size_t at = 0; at < recorded.steps().size(); ++at) {
        if (recorded.steps()[at] == step && seen++ == nth) {
            return at + 1;
        }
    }
    ADD_FAILURE() << "no such call";
    return 0;
}

struct FaultCase {
    const char* name;
    testing::Step step;
    std::size_t nth;
    bool shortTransfer;
    int status;
    // How many lines, top first, hold the new text afterwards; the rest the
    // old (a line written in part holds neither).
    std::size_t newLines;
    const char* words;
};

void PrintTo(const FaultCase& row, std::ostream* out) {
    *out << row.name;
}

class FailingStep : public ::testing::TestWithParam<FaultCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(FailingStep, StatusWordsAndJsonFollowTheBytes) {
    const FaultCase& row = GetParam();
    const std::size_t call = CallOf(SetNew, row.step, row.nth);
    PutFile(Old);
    testing::RecordingCalls failing(testing::RecordingCalls::Fault{
        .call = call, .shortTransfer = row.shortTransfer, .error = EIO});
    const Ran ran = RunInProcess(SetNew, failing);

    EXPECT_EQ(ran.status, row.status);
    EXPECT_NE(ran.err.find(row.words), std::string::npos) << ran.err;
    EXPECT_NE(ran.out.find(std::string("\"written\": ") + (row.status == 3 ? "true" : "false")),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("\"status\": " + std::to_string(row.status)), std::string::npos);
    EXPECT_TRUE(failing.openHandles().empty());
    const auto bytes = testing::ReadWholeFile(GameLogicFileName);
    const std::string file(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string slot = file.substr(SlotByteOffset(Marker, line, 0), MessageLineWidth);
        if (line < row.newLines) {
            EXPECT_EQ(slot, LayOutLine(New[line])) << "line " << line + 1;
        } else if (line > row.newLines || !row.shortTransfer) {
            EXPECT_EQ(slot, LayOutLine(Old[line])) << "line " << line + 1;
        } else {
            EXPECT_NE(slot, LayOutLine(Old[line])) << "line " << line + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Set, FailingStep,
    ::testing::Values(
        FaultCase{"FirstWriteRefused", testing::Step::WriteAt, 0, false, 1, 0,
                  "Nada foi gravado: o arquivo está como estava."},
        FaultCase{"ThirdWriteRefused", testing::Step::WriteAt, 2, false, 3, 2,
                  "As linhas 1 a 2 foram gravadas; as outras ficaram como estavam."},
        FaultCase{"SecondWriteRefused", testing::Step::WriteAt, 1, false, 3, 1,
                  "A linha 1 foi gravada; as outras ficaram como estavam."},
        FaultCase{"FirstWriteShort", testing::Step::WriteAt, 0, true, 3, 0,
                  "Disk full. A linha 1 só em parte; as outras ficaram como estavam."},
        FaultCase{"FlushFails", testing::Step::Flush, 0, false, 3, 5,
                  "As cinco linhas foram entregues ao sistema, mas ele não confirmou que "
                  "chegaram ao disco."}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the failure's text covers several causes, the words say which.
class CauseOfTheRefusal : public ::testing::TestWithParam<std::pair<int, const char*>> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(CauseOfTheRefusal, IsSaid) {
    PutFile(Old);
    testing::RecordingCalls refusing(
        testing::RecordingCalls::Fault{.call = 1, .error = GetParam().first});
    const Ran ran = RunInProcess(SetNew, refusing);
    EXPECT_EQ(ran.status, 1);
    EXPECT_TRUE(ran.err.ends_with(std::string("/qwprogs.dat: ") + GetParam().second + "\n"))
        << ran.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), Sample(Old));
}

INSTANTIATE_TEST_SUITE_P(
    Open, CauseOfTheRefusal,
    ::testing::Values(std::pair{EROFS,
                                "File access denied: o sistema de arquivos só permite leitura."},
                      std::pair{EISDIR, "File access denied: é um diretório."},
                      std::pair{EACCES, "File access denied."}),
    [](const auto& info) {
        return std::string(info.param.first == EROFS    ? "ReadOnlyFileSystem"
                           : info.param.first == EISDIR ? "Directory"
                                                        : "Permissions");
    });

class SameMessage : public ::testing::Test {
  protected:
    testing::ScratchDirectory scratch;
};

// A run after a failed flush finds the message in place: it flushes the
// file all the same, and says so when that fails too.
TEST_F(SameMessage, IsFlushedAllTheSame) {
    PutFile(New);
    testing::RecordingCalls calls;
    const Ran again = RunInProcess(SetNew, calls);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("\"changed\": false"), std::string::npos);
    EXPECT_EQ(std::count(calls.steps().begin(), calls.steps().end(), testing::Step::Flush), 1);
    EXPECT_EQ(std::count(calls.steps().begin(), calls.steps().end(), testing::Step::WriteAt), 0);

    const auto flush = std::find(calls.steps().begin(), calls.steps().end(), testing::Step::Flush);
    testing::RecordingCalls failing(testing::RecordingCalls::Fault{
        .call = static_cast<std::size_t>(flush - calls.steps().begin()) + 1, .error = EIO});
    const Ran unflushed = RunInProcess(SetNew, failing);
    EXPECT_EQ(unflushed.status, 1);
    EXPECT_NE(unflushed.err.find("A mensagem já estava no arquivo, mas o sistema não confirmou "
                                 "que ela chegou ao disco; nada foi gravado. Rode de novo."),
              std::string::npos)
        << unflushed.err;
    EXPECT_NE(unflushed.out.find("\"written\": false"), std::string::npos);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), Sample(New));
}

// A dry run checks what a real run's backup would meet, creating nothing: a
// directory that may not be written refuses it as the real run would.
TEST_F(SameMessage, ADryRunChecksTheBackupsDirectory) {
    PutFile(Old);
    const std::vector<std::string> dryRun = {"set", "-n", "--backup", "A"};
    testing::RecordingCalls recorded;
    const Ran fine = RunInProcess(dryRun, recorded);
    EXPECT_EQ(fine.status, 0) << fine.err;
    const auto ask =
        std::find(recorded.steps().begin(), recorded.steps().end(), testing::Step::MayCreate);
    ASSERT_NE(ask, recorded.steps().end());
    EXPECT_EQ(std::count(recorded.steps().begin(), recorded.steps().end(), testing::Step::Create),
              0);

    testing::RecordingCalls denied(testing::RecordingCalls::Fault{
        .call = static_cast<std::size_t>(ask - recorded.steps().begin()) + 1, .error = EACCES});
    const Ran refused = RunInProcess(dryRun, denied);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.ends_with(
        ": a cópia de segurança não pode ser criada neste diretório (File access denied); nada "
        "foi gravado. Um set de verdade seria recusado assim.\n"))
        << refused.err;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), Sample(Old));
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 3);
}

// A failure after the backup was made names the backup, the way back, in
// its words and its JSON, whether it stored nothing of the message (status
// 1) or part of it (3).
TEST_F(SameMessage, AFailureAfterTheBackupNamesIt) {
    const std::vector<std::string> withBackup = {"set", "--json", "--backup", "A",
                                                 "B",   "C",      "D",        "E"};
    for (const auto& [fromTheEnd, status] : {std::pair<std::size_t, int>{5, 1}, {3, 3}}) {
        // The game file's writes are the last five, one a line, after the
        // backup's copy.
        PutFile(Old);
        testing::RecordingCalls recorded;
        ASSERT_EQ(RunInProcess(withBackup, recorded).status, 0);
        std::vector<std::size_t> writes;
        for (std::size_t at = 0; at < recorded.steps().size(); ++at) {
            if (recorded.steps()[at] == testing::Step::WriteAt) {
                writes.push_back(at + 1);
            }
        }
        ASSERT_GE(writes.size(), 5U);
        for (const auto& entry : fs::directory_iterator(".")) {
            if (entry.path().filename() != GameLogicFileName) {
                fs::remove(entry.path());
            }
        }
        PutFile(Old);
        testing::RecordingCalls failing(testing::RecordingCalls::Fault{
            .call = writes[writes.size() - fromTheEnd], .error = EIO});
        const Ran ran = RunInProcess(withBackup, failing);
        EXPECT_EQ(ran.status, status);
        const std::string backup = (fs::current_path() / "qwprogs.dat.~1~").string();
        EXPECT_TRUE(fs::exists(backup));
        EXPECT_TRUE(ran.err.ends_with(" A cópia de segurança feita antes de gravar está em " +
                                      backup + ".\n"))
            << ran.err;
        EXPECT_NE(ran.out.find("\"backup\": \"" + backup + "\""), std::string::npos) << ran.out;
        EXPECT_EQ(testing::ReadWholeFile(backup), Sample(Old));
    }
}

// Another program writes the file in place while set writes it (the lock
// binds only this tool's runs): set reads the file back after its writes,
// under the lock, and ends in status 3 with what it found, never 0.
TEST_F(SameMessage, AFileChangedInPlaceDuringTheWritesIsNoSuccess) {
    struct Row {
        const char* name;
        testing::Step before;
        std::size_t nth;  // of that step, counted from the last one
        std::function<void()> meanwhile;
        const char* found;
    };
    const std::string other = [] {
        const auto bytes = Sample({"outro", "servidor", "x", "y", "z"});
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }();
    const Row rows[] = {
        {"Truncated", testing::Step::WriteAt, 3, [] { fs::resize_file(GameLogicFileName, 40); },
         "bytes e tem agora"},
        {"AnotherFileCopiedOntoIt", testing::Step::WriteAt, 4,
         [&other] {
             std::fstream onto(GameLogicFileName, std::ios::in | std::ios::out | std::ios::binary);
             onto << other;
         },
         "a linha 1 não tem o que foi gravado"},
        {"AByteOfTheMessage", testing::Step::Flush, 1,
         [] {
             std::fstream onto(GameLogicFileName, std::ios::in | std::ios::out | std::ios::binary);
             onto.seekp(SlotByteOffset(Marker, 4, 20));
             onto.put('#');
         },
         "a linha 5 não tem o que foi gravado"},
    };
    for (const Row& row : rows) {
        PutFile(Old);
        testing::RecordingCalls recorded;
        ASSERT_EQ(RunInProcess(SetNew, recorded).status, 0);
        std::vector<std::size_t> calls;
        for (std::size_t at = 0; at < recorded.steps().size(); ++at) {
            if (recorded.steps()[at] == row.before) {
                calls.push_back(at + 1);
            }
        }
        ASSERT_GE(calls.size(), row.nth) << row.name;
        PutFile(Old);
        testing::RecordingCalls widened;
        widened.beforeCall = calls[calls.size() - row.nth];
        widened.meanwhile = row.meanwhile;
        const Ran ran = RunInProcess(SetNew, widened);
        EXPECT_EQ(ran.status, 3) << row.name << ": " << ran.err;
        EXPECT_NE(ran.err.find(row.found), std::string::npos) << row.name << ": " << ran.err;
        EXPECT_NE(ran.err.find("Confira o arquivo"), std::string::npos) << ran.err;
        EXPECT_NE(ran.out.find("\"error\": \"changed\""), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find("\"written\": true"), std::string::npos) << ran.out;
        EXPECT_TRUE(widened.openHandles().empty()) << row.name;
    }
}

// What the system stored, as its calls said it: a write that returned 0
// stored nothing of its line (not "in part"); a close that failed after the
// flush and the read-back succeeded failed alone.
TEST_F(SameMessage, StatusesFollowWhatTheSystemSaid) {
    PutFile(Old);
    testing::RecordingCalls recorded;
    ASSERT_EQ(RunInProcess(SetNew, recorded).status, 0);
    const auto& steps = recorded.steps();
    std::vector<std::size_t> writes;
    for (std::size_t at = 0; at < steps.size(); ++at) {
        if (steps[at] == testing::Step::WriteAt) {
            writes.push_back(at + 1);
        }
    }
    ASSERT_EQ(writes.size(), MessageLineCount);
    const auto flush = std::find(steps.begin(), steps.end(), testing::Step::Flush);
    const auto close = std::find(flush, steps.end(), testing::Step::Close);
    ASSERT_NE(close, steps.end());
    struct Row {
        testing::RecordingCalls::Fault fault;
        int status;
        const char* words;
    };
    const Row rows[] = {
        {{.call = writes[0], .shortTransfer = true, .nothing = true},
         1,
         "Nada foi gravado: o arquivo está como estava."},
        {{.call = writes[2], .shortTransfer = true, .nothing = true},
         3,
         "As linhas 1 a 2 foram gravadas; as outras ficaram como estavam."},
        {{.call = static_cast<std::size_t>(close - steps.begin()) + 1, .error = EIO},
         3,
         "As cinco linhas foram gravadas, e o sistema confirmou que chegaram ao disco; só o "
         "fechamento do arquivo falhou."},
    };
    for (const Row& row : rows) {
        PutFile(Old);
        testing::RecordingCalls failing(row.fault);
        const Ran ran = RunInProcess(SetNew, failing);
        EXPECT_EQ(ran.status, row.status) << ran.err;
        EXPECT_NE(ran.err.find(row.words), std::string::npos) << ran.err;
        EXPECT_TRUE(failing.openHandles().empty());
    }
}

// Where the file system keeps no locks (ENOLCK, EOPNOTSUPP), show reads all
// the same and says that others could not be kept out; another failure of
// the lock is still a failure.
TEST_F(SameMessage, ShowGoesOnWhereTheFileSystemHasNoLocks) {
    const std::vector<std::string> show = {"show"};
    const std::size_t lock = CallOf(show, testing::Step::Lock, 0);
    for (const auto& [error, status] :
         {std::pair{ENOLCK, 0}, std::pair{EOPNOTSUPP, 0}, std::pair{EIO, 1}}) {
        PutFile(Old);
        testing::RecordingCalls failing(
            testing::RecordingCalls::Fault{.call = lock, .error = error});
        const Ran ran = RunInProcess(show, failing);
        EXPECT_EQ(ran.status, status) << error << ": " << ran.err;
        if (status == 0) {
            EXPECT_EQ(ran.out, "um\ndois\ntres\nquatro\ncinco\n");
            EXPECT_NE(ran.err.find("não tem travas (flock)"), std::string::npos) << ran.err;
        }
    }
}

// The backup's name not confirmed on the disk (its directory's flush
// failed): the message is written all the same, and the run ends in status
// 3, naming the backup, which may not survive a crash.
TEST_F(SameMessage, ABackupWhoseNameIsNotFlushedIsSaid) {
    const std::vector<std::string> withBackup = {"set", "--json", "--backup", "A",
                                                 "B",   "C",      "D",        "E"};
    const std::size_t flush = CallOf(withBackup, testing::Step::FlushDirectory, 0);
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename() != GameLogicFileName) {
            fs::remove(entry.path());
        }
    }
    PutFile(Old);
    testing::RecordingCalls failing(testing::RecordingCalls::Fault{.call = flush, .error = EIO});
    const Ran ran = RunInProcess(withBackup, failing);
    EXPECT_EQ(ran.status, 3) << ran.err;
    const std::string backup = (fs::current_path() / "qwprogs.dat.~1~").string();
    EXPECT_NE(ran.err.find("a cópia de segurança " + backup +
                           " foi feita antes, mas o sistema não confirmou que o nome dela chegou "
                           "ao disco"),
              std::string::npos)
        << ran.err;
    EXPECT_NE(ran.out.find("\"backup\": \"" + backup + "\""), std::string::npos) << ran.out;
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), Sample(New));
    EXPECT_EQ(testing::ReadWholeFile(backup), Sample(Old));
}

// "qwprogs.dat" replaced by another file between the read and the backup's
// copy (a deploy's mv): no backup of that other file is made, nothing is
// written, and the words say so.
TEST_F(SameMessage, ABackupAlwaysHoldsTheFileRead) {
    const std::vector<std::string> withBackup = {"set", "--json", "--backup", "A"};
    // The change's one open, then the look at the name before the copy.
    const std::size_t copy = CallOf(withBackup, testing::Step::PathStatus, 0);
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename() != GameLogicFileName) {
            fs::remove(entry.path());
        }
    }
    PutFile(Old);
    const auto other = Sample({"outro", "", "", "", ""});
    testing::RecordingCalls replacing;
    replacing.beforeCall = copy;
    replacing.meanwhile = [&other] {
        WriteNewFile("novo.dat", other);
        fs::rename("novo.dat", GameLogicFileName);
    };
    const Ran ran = RunInProcess(withBackup, replacing);
    EXPECT_EQ(ran.status, 1) << ran.err;
    EXPECT_NE(ran.err.find("foi trocado por outro programa depois de lido; nem a cópia de "
                           "segurança nem a mensagem foram gravadas"),
              std::string::npos)
        << ran.err;
    EXPECT_FALSE(fs::exists("qwprogs.dat.~1~"));
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), other);
    EXPECT_TRUE(replacing.openHandles().empty());
}

// Help and the version are one JSON object too, when JSON was asked for.
TEST_F(SameMessage, HelpAndVersionWithJsonAreJson) {
    testing::RecordingCalls calls;
    const Ran help = RunInProcess({"set", "--json", "/?"}, calls);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("{\n  \"help\": \"Uso: kelvra-welcome set")) << help.out;
    const Ran version = RunInProcess({"show", "--version", "--json"}, calls);
    EXPECT_EQ(version.out, "{\n  \"version\": \"kelvra-welcome 1.0.0\\n\"\n}\n");
    EXPECT_TRUE(calls.steps().empty());
}

// The bash completion offers each command's options exactly as its table
// has them (a value taken after "=", an optional one both ways), nothing
// that is no option, and every name --backup takes.
TEST(Completion, OffersTheOptionsOfEachCommandsTable) {
    std::ifstream in(KELVRA_COMPLETION);
    const std::string script{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(script.empty());
    // The words after "compgen -W '" up to the quote's end, from `from` on.
    const auto wordsAt = [&script](std::size_t from) {
        const std::size_t start = script.find("compgen -W '", from);
        EXPECT_NE(start, std::string::npos);
        const std::size_t begin = start + std::string_view("compgen -W '").size();
        std::istringstream list(script.substr(begin, script.find('\'', begin) - begin));
        std::vector<std::string> words{std::istream_iterator<std::string>(list),
                                       std::istream_iterator<std::string>()};
        std::sort(words.begin(), words.end());
        return words;
    };
    const std::size_t commands = script.find("case \"$command\" in");
    ASSERT_NE(commands, std::string::npos);
    for (const std::string command : {"show", "set", ""}) {
        const std::string branch = command.empty() ? "*)" : command + ")";
        const std::size_t at = script.find("\n        " + branch, commands);
        ASSERT_NE(at, std::string::npos) << branch;
        std::vector<std::string> expected =
            command.empty() ? std::vector<std::string>{"set", "show"} : std::vector<std::string>{};
        if (command == "set") {
            expected.push_back("--");  // the end of the options: lines follow
        }
        for (const welcome::CommandOption& option : welcome::OptionsOf(command)) {
            if (option.shortName != 0) {
                expected.push_back(std::string("-") + option.shortName);
            }
            const std::string name = std::string("--") + option.longName;
            using Value = welcome::CommandOption::Value;
            if (option.value != Value::Required) {
                expected.push_back(name);
            }
            if (option.value != Value::None) {
                expected.push_back(name + "=");
            }
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> offered = wordsAt(at);
        // A value given as the next word is offered too, by its bare name.
        std::erase_if(offered, [&expected](const std::string& word) {
            return std::find(expected.begin(), expected.end(), word + "=") != expected.end() &&
                   std::find(expected.begin(), expected.end(), word) == expected.end();
        });
        EXPECT_EQ(offered, expected) << (command.empty() ? "before a command" : command);
    }
    const std::size_t backup = script.find("--backup)");
    ASSERT_NE(backup, std::string::npos);
    std::vector<std::string> controls;
    for (const std::string_view name : welcome::BackupControlNames()) {
        controls.emplace_back(name);
    }
    std::sort(controls.begin(), controls.end());
    EXPECT_EQ(wordsAt(backup), controls);
}

// A Windows command line: the value of each option that takes a path keeps
// its last backslash before the closing quote, however getopt would read
// the option; nothing else does.
struct WindowsLineCase {
    const char* name;
    std::u16string line;
    std::vector<std::string> arguments;
};

void PrintTo(const WindowsLineCase& row, std::ostream* out) {
    *out << row.name;
}

class WindowsLine : public ::testing::TestWithParam<WindowsLineCase> {};

TEST_P(WindowsLine, KeepsThePathsLastBackslash) {
    EXPECT_EQ(welcome::ArgumentsOfWindowsCommandLine(GetParam().line), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Options, WindowsLine,
    ::testing::Values(
        WindowsLineCase{"Directory",
                        u"kw.exe -C \"C:\\Jogos\\Meu Quake\\qw\\\" show",
                        {"-C", "C:\\Jogos\\Meu Quake\\qw\\", "show"}},
        WindowsLineCase{"DirectoryAttached",
                        u"kw.exe \"--directory=C:\\Meu Quake\\qw\\\" show",
                        {"--directory=C:\\Meu Quake\\qw\\", "show"}},
        WindowsLineCase{
            "ShortAttached", u"kw.exe -C\"C:\\Meu Quake\\\" show", {"-CC:\\Meu Quake\\", "show"}},
        WindowsLineCase{"GameDataAfterTheCommand",
                        u"kw.exe show --picture m.png --game-data \"C:\\Meu Quake\\id1\\\"",
                        {"show", "--picture", "m.png", "--game-data", "C:\\Meu Quake\\id1\\"}},
        WindowsLineCase{"AbbreviatedAsGetoptTakesIt",
                        u"kw.exe show --game \"C:\\Meu Quake\\id1\\\" --raw",
                        {"show", "--game", "C:\\Meu Quake\\id1\\", "--raw"}},
        WindowsLineCase{"LettersGrouped",
                        u"kw.exe set -nC \"C:\\Meu Quake\\\" a",
                        {"set", "-nC", "C:\\Meu Quake\\", "a"}},
        // A line, the wait and anything after "--" are no paths: the
        // runtime's reading, the quote kept and the argument running on.
        WindowsLineCase{"ALine", u"kw.exe set \"a\\\" b", {"set", "a\" b"}},
        WindowsLineCase{"TheWait", u"kw.exe set -w \"5\\\" a", {"set", "-w", "5\" a"}},
        WindowsLineCase{"AfterTheEndOfOptions",
                        u"kw.exe set -- -C \"C:\\qw\\\" a",
                        {"set", "--", "-C", "C:\\qw\" a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a failure is told in JSON is decided before getopt reads the
// arguments, by "--json" or a start of it ("--js"): that holds only while
// no other option of any command begins with "j", as getopt would then take
// such a start as that one.
TEST(Options, NoneButJsonBeginsWithItsLetter) {
    for (const std::string command : {"show", "set", ""}) {
        for (const welcome::CommandOption& option : welcome::OptionsOf(command)) {
            if (option.longName[0] == 'j') {
                EXPECT_STREQ(option.longName, "json") << command;
            }
        }
    }
}

}  // namespace
}  // namespace kelvra
