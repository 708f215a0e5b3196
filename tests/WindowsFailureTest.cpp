// The whole patch against real failures of Windows: its error numbers, a
// missing file, a directory in the file's place, the read-only attribute.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "FileLayer.h"
#include "PatchCases.h"
#include "Support.h"

namespace kelvra {
namespace {

using testing::NewMessage;
using testing::Outcome;
using testing::Patch;
using testing::ReadWholeFile;
using testing::RecordingCalls;
using testing::Step;
using testing::WriteFile;

// What the user is told for each GetLastError() number, written out here.
struct ErrorCase {
    const char* name;
    int error;
    const char* text;
};

void PrintTo(const ErrorCase& error, std::ostream* out) {
    *out << error.name;
}

class FirstOpenFails : public ::testing::TestWithParam<ErrorCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(FirstOpenFails, WithTheErrorsCodeAndText) {
    const auto original = MakeSampleGameFile({});
    WriteFile(original);
    RecordingCalls calls(RecordingCalls::Fault{1, false, GetParam().error});

    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }),
              std::to_string(GetParam().error) + " " + GetParam().text);
    EXPECT_EQ(calls.steps(), std::vector<Step>{Step::Open});
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
}

INSTANTIATE_TEST_SUITE_P(Errors, FirstOpenFails,
                         ::testing::Values(ErrorCase{"FileNotFound", 2, "File not found"},
                                           ErrorCase{"PathNotFound", 3, "Invalid filename"},
                                           ErrorCase{"InvalidName", 123, "Invalid filename"},
                                           ErrorCase{"BadPathname", 161, "Invalid filename"},
                                           ErrorCase{"FilenameExcedRange", 206, "Invalid filename"},
                                           ErrorCase{"TooManyOpenFiles", 4, "Too many open files"},
                                           ErrorCase{"AccessDenied", 5, "File access denied"},
                                           // Numbers without words of their own.
                                           ErrorCase{"SharingViolation", 32, "I/O error 32"},
                                           ErrorCase{"DiskFull", 112, "I/O error 112"}),
                         [](const auto& info) { return std::string(info.param.name); });

class RealFailure : public Patch {};

TEST_F(RealFailure, MissingFileIsNotCreated) {
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), "2 File not found");
    EXPECT_FALSE(std::filesystem::exists(GameLogicFileName));
}

TEST_F(RealFailure, DirectoryInPlaceOfTheFile) {
    std::filesystem::create_directory(GameLogicFileName);
    EXPECT_EQ(Outcome([] { PatchWelcomeMessage(NewMessage); }), "5 File access denied");
}

// The read-only attribute refuses the write at the first open, for an
// administrator too; the message can still be read.
TEST_F(RealFailure, ReadOnlyAttributeIsRefusedAtTheFirstOpen) {
    const SampleLayout layout{.fillerBefore = 77};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);
    ASSERT_TRUE(::SetFileAttributesW(L"qwprogs.dat", FILE_ATTRIBUTE_READONLY));
    RecordingCalls calls;
    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }), "5 File access denied");
    EXPECT_EQ(calls.steps().size(), 1U);
    EXPECT_EQ(ReadMessageSlots()[1], LayOutLine(layout.message.lines()[1]));
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
    ::SetFileAttributesW(L"qwprogs.dat", FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace kelvra
