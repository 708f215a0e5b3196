// Every file step of a patch fails in turn, from the first open to the last
// close: the failure is reported, nothing runs after it, no descriptor stays
// open, and the file holds exactly what was written before the failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "Backup.h"
#include "ErrorCases.h"
#include "FileLayer.h"
#include "SampleGameFile.h"
#include "Support.h"
#ifndef _WIN32
#include "PosixSupport.h"
#endif

namespace kelvra {
namespace {

using testing::RecordingCalls;
using testing::Step;

const WelcomeMessage Message{{"um", "dois", "tres", "quatro", "cinco"}};

// An error number without words of its own on this system.
#ifdef _WIN32
constexpr int UnlistedError = 1117;  // ERROR_IO_DEVICE
const std::string UnlistedErrorText = "1117 I/O error 1117";
#else
constexpr int UnlistedError = EIO;
const std::string UnlistedErrorText = "5 I/O error 5";
#endif
constexpr std::size_t Marker = 123;
const std::string ChangedText =
    "O arquivo \"qwprogs.dat\" foi trocado ou alterado por outro programa depois de lido; nada "
    "foi gravado. Tente de novo";
const std::string ElsewhereText =
    "A mensagem foi gravada no arquivo que se chamava \"qwprogs.dat\" quando foi lido, mas esse "
    "nome não leva mais a ele (foi renomeado ou trocado durante a gravação): o \"qwprogs.dat\" "
    "de agora não tem a mensagem nova. Grave de novo";

// The steps of a patch that succeeds, as this build makes them: every
// fault below is one of these calls failing.
const std::vector<Step>& PatchSteps() {
    static const std::vector<Step> steps = [] {
        testing::ScratchDirectory scratch;
        WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
        RecordingCalls calls;
        PatchWelcomeMessage(Message, calls);
        return calls.steps();
    }();
    return steps;
}

// The Nth call (1-based) fails, with an error or as a short transfer.
struct FaultCase {
    std::size_t call;
    bool shortTransfer;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << "call " << fault.call << (fault.shortTransfer ? " short" : " error");
}

std::string PrintCase(const ::testing::TestParamInfo<FaultCase>& info) {
    return ToString(PatchSteps()[info.param.call - 1]) + std::to_string(info.param.call) +
           (info.param.shortTransfer ? "Short" : "Error");
}

bool Transfers(Step step) {
    return step == Step::Read || step == Step::ReadAt || step == Step::WriteAt;
}

std::vector<FaultCase> AllFaults() {
    std::vector<FaultCase> cases;
    for (std::size_t call = 1; call <= PatchSteps().size(); ++call) {
        cases.push_back({call, false});
        if (Transfers(PatchSteps()[call - 1])) {
            cases.push_back({call, true});
        }
    }
    return cases;
}

class EveryStepFails : public ::testing::TestWithParam<FaultCase> {
  protected:
    testing::ScratchDirectory scratch;
};

// What the run is to say when `fault` fails: the failing step's own
// failure (the close of the file written too: errors of the writes may
// surface only there); a name that no longer leads to the file written
// says where the message went. The last close, of the file as read, which
// releases the lock once all is written and confirmed, has nothing to tell.
std::string ExpectedOutcome(const FaultCase& fault) {
    const Step step = PatchSteps()[fault.call - 1];
    if (fault.call == PatchSteps().size()) {
        return "ok";
    }
    if (step == Step::PathStatus) {
        // Looked at before the writes, it stops them; after, it says where
        // they went.
        const auto firstWrite = std::find(PatchSteps().begin(), PatchSteps().end(), Step::WriteAt);
        return fault.call - 1 < static_cast<std::size_t>(firstWrite - PatchSteps().begin())
                   ? ChangedText
                   : ElsewhereText;
    }
    if (fault.shortTransfer) {
        return step == Step::WriteAt ? "101 Disk full" : "100 Read beyond end of file";
    }
    return UnlistedErrorText;
}

TEST(EveryStepFailsSetUp, TheLockComesFirstAndGoesLast) {
    const auto& steps = PatchSteps();
    ASSERT_GE(steps.size(), 4U);
    const auto lock = std::find(steps.begin(), steps.end(), Step::Lock);
    ASSERT_NE(lock, steps.end());
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::Lock), 1);
    EXPECT_TRUE(std::none_of(steps.begin(), lock, Transfers));
    // One open for the whole change, for reading, and the same file opened
    // for writing once the read is done; that one closed after the
    // read-back, then the look at where the name leads, then the close that
    // releases the lock.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::Open), 1);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::OpenForWriting), 1);
    EXPECT_TRUE(std::none_of(steps.begin(),
                             std::find(steps.begin(), steps.end(), Step::OpenForWriting),
                             [](Step step) { return step == Step::WriteAt; }));
    ASSERT_GE(steps.size(), 3U);
    EXPECT_EQ(steps[steps.size() - 3], Step::Close);
    EXPECT_EQ(steps[steps.size() - 2], Step::PathStatus);
    EXPECT_EQ(steps.back(), Step::Close);
    // One write per line, each after every read of the change; after the
    // flush, the read-back through the same handle: the marker and the five
    // slots, nothing more.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::WriteAt),
              static_cast<std::ptrdiff_t>(MessageLineCount));
    const auto reads = [](Step step) { return step == Step::Read || step == Step::ReadAt; };
    const auto firstWrite = std::find(steps.begin(), steps.end(), Step::WriteAt);
    const auto flush = std::find(firstWrite, steps.end(), Step::Flush);
    ASSERT_NE(flush, steps.end());
    EXPECT_TRUE(std::none_of(firstWrite, flush, reads));
    EXPECT_EQ(std::count(flush, steps.end(), Step::ReadAt),
              static_cast<std::ptrdiff_t>(1 + MessageLineCount));
    EXPECT_EQ(std::count(flush, steps.end(), Step::Read), 0);
}

TEST_P(EveryStepFails, StopsThereAndLeavesWhatWasWritten) {
    const auto& fault = GetParam();
    const auto& recorded = PatchSteps();
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
#ifndef _WIN32
    const std::size_t descriptorsBefore = testing::OpenDescriptorCount();
#endif
    RecordingCalls calls(RecordingCalls::Fault{fault.call, fault.shortTransfer, UnlistedError});

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, calls); }),
              ExpectedOutcome(fault));

    // The steps up to the failing one, then nothing but the release of the
    // files still open, the lock's last.
    const auto& steps = calls.steps();
    ASSERT_GE(steps.size(), fault.call);
    EXPECT_TRUE(std::equal(recorded.begin(), recorded.begin() + fault.call, steps.begin()));
    EXPECT_TRUE(std::all_of(steps.begin() + fault.call, steps.end(),
                            [](Step step) { return step == Step::Close; }));
    const auto isOpen = [](Step step) {
        return step == Step::Open || step == Step::OpenForWriting;
    };
    const auto opens = std::count_if(steps.begin(), steps.end(), isOpen);
    const auto closes = std::count(steps.begin(), steps.end(), Step::Close);
    EXPECT_EQ(closes, opens - (isOpen(steps[fault.call - 1]) ? 1 : 0));
    EXPECT_TRUE(calls.openHandles().empty());
#ifndef _WIN32
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptorsBefore);
#endif

    // Whole lines for the writes before the failing one, half of a line
    // that was stored short, and nothing else.
    auto expected = original;
    const auto linesWritten = static_cast<std::size_t>(
        std::count(recorded.begin(), recorded.begin() + fault.call - 1, Step::WriteAt));
    const std::size_t shortBytes =
        fault.shortTransfer && recorded[fault.call - 1] == Step::WriteAt ? MessageLineWidth / 2 : 0;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::size_t columns =
            line < linesWritten ? MessageLineWidth : (line == linesWritten ? shortBytes : 0);
        const auto laidOut = LayOutLine(Message.lines()[line]);
        for (std::size_t column = 0; column < columns; ++column) {
            expected[static_cast<std::size_t>(SlotByteOffset(Marker, line, column))] =
                std::byte(laidOut[column]);
        }
    }
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, EveryStepFails, ::testing::ValuesIn(AllFaults()), PrintCase);

using testing::FirstOpenFails;

TEST_P(FirstOpenFails, WithTheErrorsCodeAndText) {
    const auto original = MakeSampleGameFile({});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls(RecordingCalls::Fault{1, false, GetParam().error});

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, calls); }),
              std::to_string(GetParam().error) + " " + GetParam().text);
    EXPECT_EQ(calls.steps(), std::vector<Step>{Step::Open});
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
}

// Another run holds the lock: this one waits, then gives up without
// reading or writing; a lock freed while it waits is taken. The wait is
// the time that passed, tries included, not the pauses asked for.
struct LockCase {
    const char* name;
    std::size_t busyTries;
    std::chrono::milliseconds eachTry;
    std::string outcome;
    std::chrono::milliseconds paused;
    std::size_t tries;
};

class Locked : public ::testing::TestWithParam<LockCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(Locked, WaitsForTheOtherRunOrWritesNothing) {
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls;
    calls.busyTries = GetParam().busyTries;
    calls.eachTry = GetParam().eachTry;

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, calls); }), GetParam().outcome);
    EXPECT_EQ(calls.paused, GetParam().paused);
    EXPECT_TRUE(calls.openHandles().empty());
    const auto tries = std::count(calls.steps().begin(), calls.steps().end(), Step::Lock);
    EXPECT_EQ(static_cast<std::size_t>(tries), GetParam().tries);
    if (GetParam().outcome != "ok") {
        EXPECT_EQ(calls.steps().back(), Step::Close);
        EXPECT_TRUE(std::none_of(calls.steps().begin(), calls.steps().end(), Transfers));
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
    } else {
        EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
                  MakeSampleGameFile({.fillerBefore = Marker, .message = Message}));
    }
}

// Elsewhere than on Windows, a flock is the same lock.
#ifdef _WIN32
constexpr const char* HeldThroughoutText =
    "O arquivo \"qwprogs.dat\" está bloqueado por outro programa (outra execução do Kelvra Admin "
    "ou do kelvra-welcome); nada foi gravado. Tente de novo quando ele terminar";
#else
constexpr const char* HeldThroughoutText =
    "O arquivo \"qwprogs.dat\" está bloqueado por outro programa (outra execução do Kelvra Admin "
    "ou do kelvra-welcome, ou um flock); nada foi gravado. Tente de novo quando ele terminar";
#endif

INSTANTIATE_TEST_SUITE_P(
    Runs, Locked,
    ::testing::Values(
        LockCase{"FreedAfterThreeTries", 3, {}, "ok", std::chrono::milliseconds(150), 4},
        LockCase{"HeldThroughout", SIZE_MAX, {}, HeldThroughoutText, MessageLockWait, 101},
        // 100 ms a try and 50 between: the 34th try ends past 5 s.
        LockCase{"HeldThroughoutWithSlowTries", SIZE_MAX, std::chrono::milliseconds(100),
                 HeldThroughoutText, std::chrono::milliseconds(33 * 50), 34}),
    [](const auto& info) { return std::string(info.param.name); });

// A second run that starts while the first has written two of its lines
// waits for it, and never leaves lines of both.
TEST(TwoRuns, NeverMixTheirLines) {
    testing::ScratchDirectory scratch;
    WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
    const WelcomeMessage other{{"B1", "B2", "B3", "B4", "B5"}};
    RecordingCalls first;
    RecordingCalls second;
    std::string secondOutcome;
    // Just before the third line's write.
    const auto& steps = PatchSteps();
    auto write = std::find(steps.begin(), steps.end(), Step::WriteAt);
    write =
        std::find(std::find(write + 1, steps.end(), Step::WriteAt) + 1, steps.end(), Step::WriteAt);
    ASSERT_NE(write, steps.end());
    first.beforeCall = static_cast<std::size_t>(write - steps.begin() + 1);
    first.meanwhile = [&] {
        secondOutcome = testing::Outcome([&] { PatchWelcomeMessage(other, second); });
    };

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, first); }), "ok");
    EXPECT_TRUE(secondOutcome.starts_with("O arquivo \"qwprogs.dat\" está bloqueado por outro"))
        << secondOutcome;
    EXPECT_EQ(std::count(second.steps().begin(), second.steps().end(), Step::WriteAt), 0);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName),
              MakeSampleGameFile({.fillerBefore = Marker, .message = Message}));
}

// A deploy renames the file away and puts another in its place while the
// lines are written: the lines are in the old file, and the run says so.
TEST(RenamedWhileWritten, FailsSayingWhereTheMessageWent) {
    testing::ScratchDirectory scratch;
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls;
    // Just before the name is looked up again, after the last write.
    calls.beforeCall = static_cast<std::size_t>(
        std::find(PatchSteps().rbegin(), PatchSteps().rend(), Step::PathStatus).base() -
        PatchSteps().begin());
    calls.meanwhile = [] {
        std::filesystem::rename(GameLogicFileName, "old.dat");
        WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
    };

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, calls); }), ElsewhereText);
    EXPECT_EQ(testing::ReadWholeFile("old.dat"),
              MakeSampleGameFile({.fillerBefore = Marker, .message = Message}));
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
    EXPECT_TRUE(calls.openHandles().empty());
}

// Every step of a backup fails in turn: the failure is reported, no
// handle stays open, no temporary file and no backup are left, and the
// game file is as it was.
const std::vector<Step>& BackupSteps() {
    static const std::vector<Step> steps = [] {
        testing::ScratchDirectory scratch;
        WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
        RecordingCalls calls;
        MakeBackup(calls, BackupControl::Numbered);
        return calls.steps();
    }();
    return steps;
}

class EveryBackupStepFails : public ::testing::TestWithParam<std::size_t> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST(EveryBackupStepFailsSetUp, ABackupIsAWholeCopy) {
    testing::ScratchDirectory scratch;
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls;
    EXPECT_EQ(MakeBackup(calls, BackupControl::Numbered), "qwprogs.dat.~1~");
    EXPECT_EQ(calls.steps(), BackupSteps());
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), original);
    EXPECT_TRUE(calls.openHandles().empty());
}

TEST_P(EveryBackupStepFails, LeavesNoFileBehind) {
    const std::size_t call = GetParam();
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls(RecordingCalls::Fault{call, false, UnlistedError});

    EXPECT_EQ(testing::Outcome([&] { MakeBackup(calls, BackupControl::Numbered); }),
              UnlistedErrorText);
    ASSERT_GE(calls.steps().size(), call);
    EXPECT_TRUE(
        std::equal(BackupSteps().begin(), BackupSteps().begin() + call, calls.steps().begin()));
    // After the failure, only what gives back: closes and removals.
    EXPECT_TRUE(std::all_of(calls.steps().begin() + call, calls.steps().end(),
                            [](Step step) { return step == Step::Close || step == Step::Remove; }));
    EXPECT_TRUE(calls.openHandles().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), original);
}

// The directory's flush after the naming, the last step of the backup
// itself (the source's close after it tells nothing).
std::size_t BackupNameFlushStep() {
    const auto flush = std::find(BackupSteps().begin(), BackupSteps().end(), Step::FlushDirectory);
    return static_cast<std::size_t>(flush - BackupSteps().begin()) + 1;
}

// Every step before the directory's flush: a copy whole and named stays
// when only its name is unconfirmed (below).
INSTANTIATE_TEST_SUITE_P(Steps, EveryBackupStepFails,
                         ::testing::Range(std::size_t{1}, BackupNameFlushStep()),
                         [](const auto& info) {
                             return ToString(BackupSteps()[info.param - 1]) +
                                    std::to_string(info.param);
                         });

// The directory's flush after the naming failing: the copy is whole and
// named, and the caller is told that its name is not confirmed on the disk.
TEST(BackupNameNotFlushed, KeepsTheCopyAndSaysSo) {
    testing::ScratchDirectory scratch;
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    ASSERT_LE(BackupNameFlushStep(), BackupSteps().size());
    RecordingCalls calls(RecordingCalls::Fault{BackupNameFlushStep(), false, UnlistedError});
    bool durable = true;
    EXPECT_EQ(MakeBackup(calls, BackupControl::Numbered, &durable), "qwprogs.dat.~1~");
    EXPECT_FALSE(durable);
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), original);
    EXPECT_TRUE(calls.openHandles().empty());
}

// The next number taken by another program between the listing and the
// rename: the backup takes the one after, and replaces nothing.
TEST(BackupNumberTakenMeanwhile, TakesTheNextOne) {
    testing::ScratchDirectory scratch;
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
    RecordingCalls calls;
    calls.beforeOpen = 1;
    calls.meanwhile = [] { WriteNewFile("qwprogs.dat.~1~", testing::Bytes("someone else's")); };

    EXPECT_EQ(MakeBackup(calls, BackupControl::Numbered), "qwprogs.dat.~2~");
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~1~"), testing::Bytes("someone else's"));
    EXPECT_EQ(testing::ReadWholeFile("qwprogs.dat.~2~"), original);
}

}  // namespace
}  // namespace kelvra
