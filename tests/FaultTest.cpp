// Every file step of a patch fails in turn, from the first open to the last
// close: the failure is reported, nothing runs after it, no descriptor stays
// open, and the file holds exactly what was written before the failure.
#include <gtest/gtest.h>

#include <cerrno>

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

// The steps of a patch that succeeds.
// The second open checks that the file and its marker are still the ones
// read before it writes.
const std::vector<Step> AllSteps = {
    Step::Open,    Step::Status,  Step::Read,    Step::Close,   Step::Open,
    Step::Status,  Step::ReadAt,  Step::WriteAt, Step::WriteAt, Step::WriteAt,
    Step::WriteAt, Step::WriteAt, Step::Flush,   Step::Close,
};
constexpr std::size_t FirstWrite = 8;  // 1-based, as faults count calls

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

struct FaultCase {
    std::size_t call;
    bool shortTransfer;
    std::string expected;
};

void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << "call " << fault.call << (fault.shortTransfer ? " short" : " error");
}

std::string PrintCase(const ::testing::TestParamInfo<FaultCase>& info) {
    return ToString(AllSteps[info.param.call - 1]) + std::to_string(info.param.call) +
           (info.param.shortTransfer ? "Short" : "Error");
}

std::vector<FaultCase> AllFaults() {
    std::vector<FaultCase> cases;
    for (std::size_t call = 1; call <= AllSteps.size(); ++call) {
        cases.push_back({call, false, UnlistedErrorText});
        if (AllSteps[call - 1] == Step::Read || AllSteps[call - 1] == Step::ReadAt) {
            cases.push_back({call, true, "100 Read beyond end of file"});
        }
        if (AllSteps[call - 1] == Step::WriteAt) {
            cases.push_back({call, true, "101 Disk full"});
        }
    }
    return cases;
}

class EveryStepFails : public ::testing::TestWithParam<FaultCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST(EveryStepFailsSetUp, SuccessfulPatchTakesExactlyTheseSteps) {
    testing::ScratchDirectory scratch;
    WriteNewFile(GameLogicFileName, MakeSampleGameFile({.fillerBefore = Marker}));
    RecordingCalls calls;
    PatchWelcomeMessage(Message, calls);
    EXPECT_EQ(calls.steps(), AllSteps);
}

TEST_P(EveryStepFails, StopsThereAndLeavesWhatWasWritten) {
    const auto& fault = GetParam();
    const auto original = MakeSampleGameFile({.fillerBefore = Marker});
    WriteNewFile(GameLogicFileName, original);
#ifndef _WIN32
    const std::size_t descriptorsBefore = testing::OpenDescriptorCount();
#endif
    RecordingCalls calls(RecordingCalls::Fault{fault.call, fault.shortTransfer, UnlistedError});

    EXPECT_EQ(testing::Outcome([&] { PatchWelcomeMessage(Message, calls); }), fault.expected);

    // Nothing after the failing step, but the release of a still open file.
    std::vector<Step> expectedSteps(AllSteps.begin(), AllSteps.begin() + fault.call);
    const bool fileWasOpen =
        expectedSteps.back() != Step::Open && expectedSteps.back() != Step::Close;
    if (fileWasOpen) {
        expectedSteps.push_back(Step::Close);
    }
    EXPECT_EQ(calls.steps(), expectedSteps);
    EXPECT_TRUE(calls.openHandles().empty());
#ifndef _WIN32
    EXPECT_EQ(testing::OpenDescriptorCount(), descriptorsBefore);
#endif

    // Whole lines before the failing write, half of a line that was stored
    // short, and nothing else.
    auto expected = original;
    const std::size_t linesWritten =
        fault.call < FirstWrite ? 0 : std::min(fault.call - FirstWrite, MessageLineCount);
    const std::size_t shortBytes =
        fault.shortTransfer && AllSteps[fault.call - 1] == Step::WriteAt ? MessageLineWidth / 2 : 0;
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

}  // namespace
}  // namespace kelvra
