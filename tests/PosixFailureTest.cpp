// The whole patch against real failures of a POSIX system: error numbers,
// permissions for root and for another user, the descriptor limit, signals.
#include <fcntl.h>
#ifdef __linux__
#include <sched.h>
#include <sys/mount.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ErrorCases.h"
#include "FileLayer.h"
#include "PatchCases.h"
#include "PosixSupport.h"
#include "SideFiles.h"
#include "Support.h"

namespace kelvra {
namespace {

using testing::Bytes;
using testing::FirstOpenFails;
using testing::NewMessage;
using testing::Outcome;
using testing::Patch;
using testing::ReadWholeFile;
using testing::RecordingCalls;
using testing::Step;
using testing::WithMessage;
using testing::WriteFile;

class RealFailure : public Patch {};

TEST_F(Patch, SurvivesPartialAndInterruptedCalls) {
    const auto original = MakeSampleGameFile({.fillerBefore = 300, .fillerAfter = 40});
    WriteFile(original);
    RecordingCalls calls;
    calls.readChunk = 7;
    calls.interruptFirstTry = true;

    PatchWelcomeMessage(NewMessage, calls);
    // Counted, because a buffer that was not filled may still hold a freed
    // copy of the file and so look right: the whole file, the marker seen
    // before the writes, and the marker and five slots read back.
    EXPECT_EQ(calls.bytesRead(), original.size() + 12 + 12 + 5 * 40);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, 300, NewMessage));
    EXPECT_TRUE(calls.openHandles().empty());
}

// A file marked read-only (no write permission bit) is refused where the
// change opens it for writing, for every user, root included, before
// anything is written; reading its message still works.
class ReadOnlyFile : public ::testing::TestWithParam<bool> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(ReadOnlyFile, IsRefusedForWritingAndCanBeRead) {
    const bool asRoot = GetParam();
    if (asRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root: run the tests as root to check this case";
    }
    const SampleLayout layout{.fillerBefore = 77};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);
    std::filesystem::permissions(GameLogicFileName, std::filesystem::perms(0444));

    const std::string answer = testing::RunInChild([asRoot] {
        if (!asRoot) {
            if (auto why = testing::DropRoot(); !why.empty()) {
                return why;
            }
        }
        RecordingCalls calls;
        auto outcome = Outcome([&] { PatchWelcomeMessage(NewMessage, calls); });
        const auto& steps = calls.steps();
        const auto failed = std::find_if(steps.rbegin(), steps.rend(),
                                         [](Step step) { return step != Step::Close; });
        outcome += " / at " + (failed == steps.rend() ? "none" : ToString(*failed));
        outcome += std::count(steps.begin(), steps.end(), Step::WriteAt) == 0 ? ", unwritten"
                                                                              : ", written";
        const auto slots = ReadWelcomeMessage(Access::ReadOnly).stored;
        return outcome + " / " + slots[1];
    });
    EXPECT_EQ(answer, std::to_string(EACCES) +
                          " File access denied / at openForWriting, unwritten / " +
                          LayOutLine(layout.message.lines()[1]));
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
}

INSTANTIATE_TEST_SUITE_P(Users, ReadOnlyFile, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Root" : "Unprivileged"; });

// Some write bit is enough: the mark is the absence of all three.
TEST_F(RealFailure, OnlyTheOwnersWriteBitStillCountsAsWritable) {
    const auto original = MakeSampleGameFile({});
    WriteFile(original);
    std::filesystem::permissions(GameLogicFileName, std::filesystem::perms(0644));
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), "ok");
}

TEST_F(RealFailure, MissingFileIsNotCreated) {
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }),
              std::to_string(ENOENT) + " File not found");
    EXPECT_FALSE(std::filesystem::exists(GameLogicFileName));
}

TEST_F(RealFailure, DirectoryInPlaceOfTheFile) {
    std::filesystem::create_directory(GameLogicFileName);
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }),
              std::to_string(EISDIR) + " File access denied");
}

// A pipe by the game file's name: nothing waits for a writer, and it is
// refused as a file without a message, by a read and by a patch alike.
TEST_F(RealFailure, PipeInPlaceOfTheFileIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(GameLogicFileName, 0666), 0);
    const std::string noMessage =
        "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que possa ser alterada";
    EXPECT_EQ(Outcome([] { ReadWelcomeMessage(Access::ReadOnly); }), noMessage);
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), noMessage);
}

TEST_F(RealFailure, TooManyOpenFiles) {
    WriteFile(MakeSampleGameFile({}));
    const std::string answer = testing::RunInChild([] {
        // Lower the limit to the lowest free descriptor: the next open fails.
        // Probed with a descriptor of our own, so that it works whichever of
        // the standard descriptors the test was started without.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0) {
            return std::string("cannot open /dev/null");
        }
        ::close(lowestFree);
        const rlimit limit{static_cast<rlim_t>(lowestFree), static_cast<rlim_t>(lowestFree)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            return std::string("setrlimit failed");
        }
        return Outcome([] { PatchWelcomeMessage(NewMessage); });
    });
    EXPECT_EQ(answer, std::to_string(EMFILE) + " Too many open files");
}

// NFS and CIFS refuse a change's lock on a descriptor open for reading
// alone (EBADF, flock(2)): the change then takes it on the same file opened
// for writing, and goes on.
TEST_F(Patch, TakesTheLockWhereOnlyAWritingDescriptorMayHaveIt) {
    const auto original = MakeSampleGameFile({.fillerBefore = 40});
    WriteFile(original);
    RecordingCalls calls(RecordingCalls::Fault{.call = 3, .error = EBADF});

    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }), "ok");
    const std::vector<Step> start(calls.steps().begin(), calls.steps().begin() + 6);
    EXPECT_EQ(start, (std::vector<Step>{Step::Open, Step::Status, Step::Lock, Step::OpenForWriting,
                                        Step::Status, Step::Lock}));
    EXPECT_EQ(std::count(calls.steps().begin(), calls.steps().end(), Step::OpenForWriting), 1);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, 40, NewMessage));
    EXPECT_TRUE(calls.openHandles().empty());
}

#ifdef __linux__
// Where /proc is not mounted (a bare chroot), the file is opened for
// writing by its name, and written only if the name still leads to the
// file read: a new build put in its place meanwhile gets nothing.
TEST_F(Patch, WithoutProcTheNameMustStillLeadToTheFileRead) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to unmount /proc in a mount namespace of its own";
    }
    const auto original = MakeSampleGameFile({.fillerBefore = 100, .fillerAfter = 100});
    const std::string answer = testing::RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0) {
            return std::string("no /proc of its own: ") + std::strerror(errno);
        }
        WriteFile(original);
        std::string said = Outcome([] { PatchWelcomeMessage(NewMessage); });
        said += ReadWholeFile(GameLogicFileName) == WithMessage(original, 100, NewMessage)
                    ? " written / "
                    : " not written / ";
        std::filesystem::remove(GameLogicFileName);
        WriteFile(original);
        // Its marker where the old one had it: only the identity tells them apart.
        const auto build = MakeSampleGameFile({.fillerBefore = 100, .fillerAfter = 300});
        WriteNewFile("novo.dat", build);
        RecordingCalls calls;
        // A new build put in its place just as the change opens it for
        // writing, and the old one given its name back just after: the
        // name leads to the file read again, but the open reached the
        // other.
        calls.beforeOpen = 2;
        calls.beforeCall = 6;
        bool swapped = false;
        calls.meanwhile = [&] {
            if (!swapped) {
                std::filesystem::rename(GameLogicFileName, "anterior.dat");
                std::filesystem::rename("novo.dat", GameLogicFileName);
            } else {
                std::filesystem::rename(GameLogicFileName, "novo.dat");
                std::filesystem::rename("anterior.dat", GameLogicFileName);
            }
            swapped = !swapped;
        };
        said += Outcome([&] { PatchWelcomeMessage(NewMessage, calls); });
        const bool untouched = ReadWholeFile(GameLogicFileName) == original &&
                               ReadWholeFile("novo.dat") == build && calls.openHandles().empty();
        return said + (untouched ? " / both untouched" : " / written into");
    });
    EXPECT_EQ(answer,
              "ok written / O arquivo \"qwprogs.dat\" foi trocado ou alterado por outro programa "
              "depois de lido; nada foi gravado. Tente de novo / both untouched");
}
#endif

TEST_F(RealFailure, TwoGibibytesIsRefusedBeforeReading) {
    WriteNewFile(GameLogicFileName, std::vector<std::byte>{});
    // Sparse: no disk is used for the 2 GiB.
    std::filesystem::resize_file(GameLogicFileName, std::uint64_t{1} << 31);
    RecordingCalls calls;

    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }),
              "O arquivo \"qwprogs.dat\" tem 2 GiB ou mais e não pode ser alterado");
    EXPECT_EQ(calls.steps(), testing::UnderTheLock({}));
    // Only read, it cannot be read, rather than changed.
    EXPECT_EQ(Outcome([&] { ReadWelcomeMessage(Access::ReadOnly); }),
              "O arquivo \"qwprogs.dat\" tem 2 GiB ou mais e não pode ser lido");
    EXPECT_EQ(std::filesystem::file_size(GameLogicFileName), std::uint64_t{1} << 31);
}

TEST_F(RealFailure, AReadFailsAsThePatchDoes) {
    EXPECT_EQ(Outcome([] { ReadWelcomeMessage(Access::ReadOnly); }),
              std::to_string(ENOENT) + " File not found");
    WriteFile(Bytes("no marker here"));
    EXPECT_EQ(
        Outcome([] { ReadWelcomeMessage(Access::ReadOnly); }),
        "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que possa ser alterada");
}

// What the user is told for each of the system's error numbers, written
// out here rather than taken from the table under test.
INSTANTIATE_TEST_SUITE_P(
    Errors, FirstOpenFails,
    ::testing::Values(testing::ErrorCase{"ENOENT", ENOENT, "File not found"},
                      testing::ErrorCase{"ENAMETOOLONG", ENAMETOOLONG, "Invalid filename"},
                      testing::ErrorCase{"EINVAL", EINVAL, "Invalid filename"},
                      testing::ErrorCase{"EMFILE", EMFILE, "Too many open files"},
                      testing::ErrorCase{"ENFILE", ENFILE, "Too many open files"},
                      testing::ErrorCase{"EACCES", EACCES, "File access denied"},
                      testing::ErrorCase{"EPERM", EPERM, "File access denied"},
                      testing::ErrorCase{"EROFS", EROFS, "File access denied"},
                      testing::ErrorCase{"EISDIR", EISDIR, "File access denied"},
                      // Numbers without words of their own.
                      testing::ErrorCase{"EIO", EIO, "I/O error 5"},
                      testing::ErrorCase{"ENOSPC", ENOSPC, "I/O error 28"},
                      testing::ErrorCase{"EBUSY", EBUSY, "I/O error 16"}),
    [](const auto& info) { return std::string(info.param.name); });

// The words for the system's error numbers that have no text in the
// core's table: what a person can act on, never a number or the system's
// English.
TEST(ErrorWords, SayWhatHappened) {
    const std::pair<int, std::string> rows[] = {
        {ELOOP, "o caminho tem links simbólicos que apontam uns para os outros em laço"},
        {ENOSPC, "disco cheio"},
        {EDQUOT, "disco cheio"},
        {ENOMEM, "memória insuficiente"},
        {EIO, "erro de leitura ou gravação no disco ou na rede"},
        {EROFS, "o sistema de arquivos só permite leitura"},
        {ETXTBSY, "está em uso por outro programa"},
        {EEXIST, "já existe"},
        {ENOTSUP, "o sistema não permite isso"},
        {EXDEV, "os dois nomes ficam em sistemas de arquivos diferentes"},
        {ENOLCK, "o sistema de arquivos não tem travas"},
        {EPIPE, "o programa que a lia já a fechou"},
        {ENOBUFS, "erro " + std::to_string(ENOBUFS) + " do sistema"},
    };
    for (const auto& [error, words] : rows) {
        EXPECT_EQ(ErrorWords(ProblemOfSystemError(error), error), words) << error;
    }
}

}  // namespace
}  // namespace kelvra
