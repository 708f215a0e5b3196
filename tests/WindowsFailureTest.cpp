// The whole patch against real failures of Windows: its error numbers, a
// missing file, a directory in the file's place, the read-only attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ErrorCases.h"
#include "FileLayer.h"
#include "PatchCases.h"
#include "Support.h"

namespace kelvra {
namespace {

using testing::FirstOpenFails;
using testing::NewMessage;
using testing::Outcome;
using testing::Patch;
using testing::ReadWholeFile;
using testing::RecordingCalls;
using testing::Step;
using testing::WriteFile;

// What the user is told for each of the system's error numbers, written
// out here rather than taken from the table under test.
INSTANTIATE_TEST_SUITE_P(
    Errors, FirstOpenFails,
    ::testing::Values(testing::ErrorCase{"FileNotFound", 2, "File not found"},
                      testing::ErrorCase{"PathNotFound", 3, "Invalid filename"},
                      testing::ErrorCase{"InvalidName", 123, "Invalid filename"},
                      testing::ErrorCase{"BadPathname", 161, "Invalid filename"},
                      testing::ErrorCase{"FilenameExcedRange", 206, "Invalid filename"},
                      testing::ErrorCase{"TooManyOpenFiles", 4, "Too many open files"},
                      testing::ErrorCase{"AccessDenied", 5, "File access denied"},
                      // Numbers without words of their own.
                      testing::ErrorCase{"SharingViolation", 32, "I/O error 32"},
                      testing::ErrorCase{"DiskFull", 112, "I/O error 112"}),
    [](const auto& info) { return std::string(info.param.name); });

class RealFailure : public Patch {};

TEST_F(RealFailure, MissingFileIsNotCreated) {
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), "2 File not found");
    EXPECT_FALSE(std::filesystem::exists(GameLogicFileName));
}

// Refused by Windows as "access denied", told as what it is.
TEST_F(RealFailure, DirectoryInPlaceOfTheFile) {
    std::filesystem::create_directory(GameLogicFileName);
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), "336 File access denied");
    try {
        PatchWelcomeMessage(NewMessage);
        ADD_FAILURE() << "a folder was written";
    } catch (const IoFailure& failure) {
        EXPECT_EQ(failure.problem(), PathProblem::IsADirectory);
    }
}

// The read-only attribute refuses the write where the change opens the file
// for writing, before anything is written, for an administrator too; the
// message can still be read.
TEST_F(RealFailure, ReadOnlyAttributeIsRefusedWhereTheFileIsOpenedForWriting) {
    const SampleLayout layout{.fillerBefore = 77};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);
    ASSERT_TRUE(::SetFileAttributesW(L"qwprogs.dat", FILE_ATTRIBUTE_READONLY));
    RecordingCalls calls;
    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }), "5 File access denied");
    const auto& steps = calls.steps();
    ASSERT_GE(steps.size(), 2U);
    EXPECT_EQ(steps[steps.size() - 2], Step::OpenForWriting);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), Step::WriteAt), 0);
    EXPECT_EQ(ReadWelcomeMessage(Access::ReadOnly).stored[1],
              LayOutLine(layout.message.lines()[1]));
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
    ::SetFileAttributesW(L"qwprogs.dat", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kelvra
