// The whole patch on real files: what it writes, what it leaves alone, and
// how real failures of the system end it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Backup.h"
#include "FileLayer.h"
#include "PatchCases.h"
#include "SampleGameFile.h"
#include "Support.h"

namespace kelvra {
namespace {

using testing::Bytes;
using testing::NewMessage;
using testing::Outcome;
using testing::Patch;
using testing::ReadWholeFile;
using testing::RecordingCalls;
using testing::Step;
using testing::WithMessage;
using testing::WriteFile;

// The demo and test files carry the marker as the file format spells it, at
// the place asked for, with the area laid out after it.
TEST(SampleGameFile, HoldsTheLiteralMarkerAndLaidOutLines) {
    const SampleLayout layout{.fillerBefore = 10, .fillerAfter = 3};
    const auto bytes = MakeSampleGameFile(layout);
    const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ASSERT_EQ(text.size(), 10U + 235U + 3U);
    EXPECT_EQ(text.substr(10, 12), "Glarno's\n\xD4\xEF\xD4");
    EXPECT_EQ(text.find("Glarno's"), 10U);
    EXPECT_EQ(text.substr(10 + 31 + 41, 40), LayOutLine(layout.message.lines()[1]));
}

TEST_F(Patch, ChangesExactlyTheFiveSlotsAndIsRepeatable) {
    const SampleLayout layout{.fillerBefore = 1000, .fillerAfter = 500};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);

    PatchWelcomeMessage(NewMessage);
    const auto once = ReadWholeFile(GameLogicFileName);
    ASSERT_NE(WithMessage(original, layout.fillerBefore, NewMessage), original);
    EXPECT_EQ(once, WithMessage(original, layout.fillerBefore, NewMessage));

    PatchWelcomeMessage(NewMessage);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), once);
}

TEST_F(Patch, MarkerAtTheStartWithTheAreaEndingAtTheLastByte) {
    const auto original = MakeSampleGameFile({.fillerBefore = 0, .fillerAfter = 0});
    ASSERT_EQ(original.size(), MessageAreaEnd);
    WriteFile(original);

    EXPECT_EQ(LocateMessageArea(), 0);
    PatchWelcomeMessage(NewMessage);
    const auto patched = ReadWholeFile(GameLogicFileName);
    EXPECT_EQ(patched, WithMessage(original, 0, NewMessage));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&patched[31]), 40),
              LayOutLine(NewMessage.lines()[0]));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&patched[195]), 40),
              LayOutLine(NewMessage.lines()[4]));
}

TEST_F(Patch, OnlyTheFirstOfTwoMessagesIsWritten) {
    auto original = MakeSampleGameFile({.fillerBefore = 10, .fillerAfter = 3});
    const auto second = MakeSampleGameFile({.fillerBefore = 7, .fillerAfter = 20});
    original.insert(original.end(), second.begin(), second.end());
    WriteFile(original);

    PatchWelcomeMessage(NewMessage);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, 10, NewMessage));
}

// Past 2 MiB the file is read into a mapping of its own rather than the heap.
TEST_F(Patch, LargeFileWithTheMarkerNearItsEnd) {
    constexpr std::size_t Size = (std::size_t{5} << 20) + 123;
    const auto original =
        MakeSampleGameFile({.fillerBefore = Size - 4096, .fillerAfter = 4096 - MessageAreaEnd});
    WriteFile(original);
    PatchWelcomeMessage(NewMessage);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, Size - 4096, NewMessage));
}

// The file is searched piece by piece as it is read (1 MiB at a time): a
// marker is found wherever it lies against the pieces' edges.
TEST_F(Patch, FindsTheMarkerPastAMebibyteOfCode) {
    constexpr std::size_t MiB = std::size_t{1} << 20;
    for (const std::size_t at : {MiB - 12, MiB - 11, MiB - 6, MiB - 1, MiB, 2 * MiB - 7}) {
        auto bytes = MakeSampleGameFile({.fillerBefore = at, .fillerAfter = MiB / 2});
        std::filesystem::remove(GameLogicFileName);
        WriteFile(bytes);
        EXPECT_EQ(LocateMessageArea(), static_cast<std::int32_t>(at)) << "marker at " << at;
    }
}

struct UnsuitableCase {
    const char* name;
    std::vector<std::byte> contents;
};

void PrintTo(const UnsuitableCase& file, std::ostream* out) {
    *out << file.name;
}

class NoMessage : public ::testing::TestWithParam<UnsuitableCase> {
  protected:
    testing::ScratchDirectory scratch;
};

TEST_P(NoMessage, FailsInPortugueseAndWritesNothing) {
    WriteFile(GetParam().contents);
    RecordingCalls calls;

    EXPECT_EQ(
        Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }),
        "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que possa ser alterada");
    EXPECT_THROW(LocateMessageArea(), UnsuitableFile);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), GetParam().contents);
    const auto readOnly = testing::UnderTheLock({Step::ReadAt});
    const auto nothingToRead = testing::UnderTheLock({});
    EXPECT_EQ(calls.steps(), GetParam().contents.empty() ? nothingToRead : readOnly);
}

std::vector<std::byte> MissingLastByte() {
    auto bytes = MakeSampleGameFile({.fillerBefore = 50, .fillerAfter = 0});
    bytes.pop_back();
    return bytes;
}

std::vector<std::byte> MarkerAsLastBytes() {
    auto bytes = Bytes("some filler");
    for (const auto byte : MessageMarker) {
        bytes.push_back(std::byte(byte));
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Files, NoMessage,
                         ::testing::Values(UnsuitableCase{"Empty", {}},
                                           UnsuitableCase{"NoMarker", Bytes(std::string(5000, 'G') +
                                                                            "lorno's\n")},
                                           UnsuitableCase{"MarkerAsLastBytes", MarkerAsLastBytes()},
                                           UnsuitableCase{"AreaOneByteShort", MissingLastByte()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Patch, AReadGivesTheFiveSlotsAsStoredAndChangesNothing) {
    const SampleLayout layout{.fillerBefore = 9, .fillerAfter = 9};
    auto original = MakeSampleGameFile(layout);
    // A control byte and an undefined code stay as they are.
    original[9 + 31 + 41 * 4] = std::byte{0x01};
    original[9 + 31 + 41 * 4 + 39] = std::byte{0x81};
    WriteFile(original);
    RecordingCalls calls;
    const auto slots = ReadWelcomeMessage(calls, Access::ReadOnly).stored;
    for (std::size_t line = 0; line < 4; ++line) {
        EXPECT_EQ(slots[line], LayOutLine(layout.message.lines()[line]));
    }
    EXPECT_EQ(slots[4], "\x01" + std::string(38, ' ') + "\x81");
    EXPECT_EQ(calls.steps(),
              (std::vector<Step>{Step::Open, Step::Status, Step::ReadAt, Step::Close}));
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
}

struct ChangeCase {
    const char* name;
    std::function<void(const std::vector<std::byte>&)> change;
    const char* outcome;
};

void PrintTo(const ChangeCase& change, std::ostream* out) {
    *out << change.name;
}

class ChangedMeanwhile : public ::testing::TestWithParam<ChangeCase> {
  protected:
    testing::ScratchDirectory scratch;
};

// A new build put in place as deployments do (written beside, renamed over):
// its message lies 300 bytes later.
// The old build moved aside, then the new one put in its place: Windows
// lets no program replace a file that is open, as it is while a run holds
// it.
void ReplaceWithNewBuild(const std::vector<std::byte>&) {
    WriteNewFile("novo.dat", MakeSampleGameFile({.fillerBefore = 400, .fillerAfter = 100}));
    std::filesystem::rename(GameLogicFileName, "anterior.dat");
    std::filesystem::rename("novo.dat", GameLogicFileName);
}

void MoveTheMessageInPlace(const std::vector<std::byte>& original) {
    auto moved = original;
    moved.insert(moved.begin(), 300, std::byte{'x'});
    std::ofstream(GameLogicFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(moved.data()),
               static_cast<std::streamsize>(moved.size()));
}

void CutShort(const std::vector<std::byte>&) {
    std::filesystem::resize_file(GameLogicFileName, 100 + 120);
}

constexpr const char* Changed =
    "O arquivo \"qwprogs.dat\" foi trocado ou alterado por outro programa depois de lido; nada "
    "foi gravado. Tente de novo";

// Another program changes the file between the change's read and its first
// write (the lock binds only this tool's runs), replacing it or changing it
// in place: nothing is written, neither into the file read nor into the
// one by its name now, and the change says so.
TEST_P(ChangedMeanwhile, NothingIsWrittenWhereTheMessageIsNot) {
    const auto original = MakeSampleGameFile({.fillerBefore = 100, .fillerAfter = 100});
    WriteFile(original);
    RecordingCalls calls;
    // The open, its status, the lock and the read: then, before the write's
    // check of the marker.
    calls.beforeCall = 5;
    std::vector<std::byte> changed;
    calls.meanwhile = [&] {
        GetParam().change(original);
        changed = ReadWholeFile(GameLogicFileName);
    };

    EXPECT_EQ(Outcome([&] { PatchWelcomeMessage(NewMessage, calls); }), GetParam().outcome);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), changed);
    EXPECT_TRUE(calls.openHandles().empty());
    EXPECT_EQ(std::count(calls.steps().begin(), calls.steps().end(), Step::WriteAt), 0);
    if (std::filesystem::exists("anterior.dat")) {
        EXPECT_EQ(ReadWholeFile("anterior.dat"), original);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChangedMeanwhile,
    ::testing::Values(ChangeCase{"ReplacedByANewBuild", ReplaceWithNewBuild, Changed},
                      ChangeCase{"MessageMovedInPlace", MoveTheMessageInPlace, Changed},
                      ChangeCase{"CutShort", CutShort, Changed}),
    [](const auto& info) { return std::string(info.param.name); });

// One open file for the whole change: the file is opened once, for
// reading, the lock, the read and the backup's copy through it, and the
// writes through the same file opened for writing. A dry run and a change
// that writes nothing never open it for writing.
TEST_F(Patch, AChangeOpensTheFileOnce) {
    const SampleLayout layout{.fillerBefore = 100, .fillerAfter = 100};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);
    const FoundMessage found = ReadWelcomeMessage(Access::ReadWrite);
    EXPECT_EQ(found.marker, 100);
    EXPECT_FALSE(WritesNothingNew(found, NewMessage));
    EXPECT_TRUE(WritesNothingNew(found, layout.message));
    RecordingCalls calls;
    ChangeWelcomeMessage(NewMessage, calls, {.backup = BackupControl::Numbered});
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, 100, NewMessage));
    EXPECT_EQ(ReadWholeFile("qwprogs.dat.~1~"), original);
    // The game file's one open, and the backup's copy's creation.
    EXPECT_EQ(calls.accesses(), std::vector{Access::ReadOnly});
    const auto reopens = [](const RecordingCalls& run) {
        return std::count(run.steps().begin(), run.steps().end(), Step::OpenForWriting);
    };
    EXPECT_EQ(reopens(calls), 1);
    for (const ChangeOptions& options :
         {ChangeOptions{.dryRun = true}, ChangeOptions{.onlyWhenChanged = true},
          ChangeOptions{.onlyWhenChanged = true, .backup = BackupControl::Numbered}}) {
        RecordingCalls nothing;
        ChangeWelcomeMessage(NewMessage, nothing, options);
        EXPECT_EQ(nothing.accesses(), std::vector{Access::ReadOnly});
        EXPECT_EQ(reopens(nothing), 0);
    }
    EXPECT_FALSE(std::filesystem::exists("qwprogs.dat.~2~"));
}

// Given only the marker's offset, the write checks the marker: it writes
// after one still there, and nothing where it has moved.
TEST_F(Patch, AWriteByTheMarkersOffsetChecksTheMarker) {
    const SampleLayout layout{.fillerBefore = 100, .fillerAfter = 100};
    const auto original = MakeSampleGameFile(layout);
    WriteFile(original);
    WriteMessageArea(LocateMessageArea(), NewMessage);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), WithMessage(original, 100, NewMessage));

    std::filesystem::remove(GameLogicFileName);
    WriteFile(original);
    EXPECT_THROW(WriteMessageArea(101, NewMessage), UnsuitableFile);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
}

// The one change, as each front-end asks for it: the window always writes;
// the command line writes only a change, with a backup first, or reads
// alone.
TEST_F(Patch, AChangeWritesWhatItsOptionsSayAndSaysWhatItDid) {
    const SampleLayout layout{.fillerBefore = 100, .fillerAfter = 100};
    const auto original = MakeSampleGameFile(layout);
    const auto changed = WithMessage(original, 100, NewMessage);
    const auto writes = [](const RecordingCalls& calls) {
        return std::count(calls.steps().begin(), calls.steps().end(), Step::WriteAt);
    };
    WriteFile(original);

    RecordingCalls dry;
    const ChangeOutcome looked = ChangeWelcomeMessage(NewMessage, dry, {.dryRun = true});
    EXPECT_TRUE(looked.changed);
    EXPECT_FALSE(looked.written);
    EXPECT_FALSE(looked.refused.has_value());
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        EXPECT_EQ(looked.before[line], LayOutLine(layout.message.lines()[line]));
    }
    EXPECT_EQ(writes(dry), 0);
    // As a reader: between two changes, never in the middle of one.
    EXPECT_EQ(std::count(dry.steps().begin(), dry.steps().end(), Step::Lock), 1);

    RecordingCalls backedUp;
    const ChangeOutcome first = ChangeWelcomeMessage(
        NewMessage, backedUp, {.onlyWhenChanged = true, .backup = BackupControl::Numbered});
    EXPECT_TRUE(first.changed && first.written);
    EXPECT_EQ(first.backup, "qwprogs.dat.~1~");
    EXPECT_EQ(ReadWholeFile("qwprogs.dat.~1~"), original);
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), changed);

    RecordingCalls again;
    const ChangeOutcome second = ChangeWelcomeMessage(
        NewMessage, again, {.onlyWhenChanged = true, .backup = BackupControl::Numbered});
    EXPECT_FALSE(second.changed || second.written);
    EXPECT_EQ(second.backup, "");
    EXPECT_EQ(writes(again), 0);
    EXPECT_FALSE(std::filesystem::exists("qwprogs.dat.~2~"));

    RecordingCalls window;
    const ChangeOutcome pressed = ChangeWelcomeMessage(NewMessage, window, {});
    EXPECT_FALSE(pressed.changed);
    EXPECT_TRUE(pressed.written);
    EXPECT_EQ(writes(window), static_cast<std::ptrdiff_t>(MessageLineCount));
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), changed);
}

// A backup that fails at any of its steps writes nothing, and says it was
// the backup, with the system's failure inside.
TEST_F(Patch, ABackupThatFailsWritesNothing) {
    const auto original = MakeSampleGameFile({.fillerBefore = 100, .fillerAfter = 100});
    WriteFile(original);
    RecordingCalls recorded;
    ChangeWelcomeMessage(NewMessage, recorded, {.backup = BackupControl::Simple});
    // The copy's creation, named or not as the system makes it.
    const auto create =
        std::find(recorded.steps().begin(), recorded.steps().end(), Step::CreateUnnamed);
    ASSERT_NE(create, recorded.steps().end());
    std::filesystem::remove("qwprogs.dat~");
    std::filesystem::remove(GameLogicFileName);
    WriteFile(original);

    RecordingCalls failing(RecordingCalls::Fault{
        .call = static_cast<std::size_t>(create - recorded.steps().begin()) + 1, .error = EIO});
    try {
        ChangeWelcomeMessage(NewMessage, failing, {.backup = BackupControl::Simple});
        ADD_FAILURE() << "no failure";
    } catch (const BackupFailed& failed) {
        EXPECT_THROW(std::rethrow_if_nested(failed), IoFailure);
    }
    EXPECT_EQ(std::count(failing.steps().begin(), failing.steps().end(), Step::WriteAt), 0);
    EXPECT_TRUE(failing.openHandles().empty());
    EXPECT_EQ(ReadWholeFile(GameLogicFileName), original);
}

// The backup's name from the directory's names, per control, as cp
// --backup names copies: one past the highest number, of any length; a
// number with a leading zero, another file's copy and other names count
// for nothing.
struct BackupNameCase {
    const char* name;
    std::vector<std::string> names;
    const char* numbered;
    const char* existing;
};

void PrintTo(const BackupNameCase& row, std::ostream* out) {
    *out << row.name;
}

class BackupNames : public ::testing::TestWithParam<BackupNameCase> {};

TEST_P(BackupNames, AreOnePastTheHighest) {
    const auto& row = GetParam();
    EXPECT_EQ(BackupName("qwprogs.dat", BackupControl::Numbered, row.names), row.numbered);
    EXPECT_EQ(BackupName("qwprogs.dat", BackupControl::Existing, row.names), row.existing);
    EXPECT_EQ(BackupName("qwprogs.dat", BackupControl::Simple, row.names), "qwprogs.dat~");
}

INSTANTIATE_TEST_SUITE_P(
    Listings, BackupNames,
    ::testing::Values(
        BackupNameCase{
            "None", {"qwprogs.dat", "qwprogs.dat.bak"}, "qwprogs.dat.~1~", "qwprogs.dat~"},
        BackupNameCase{"Unordered",
                       {"qwprogs.dat.~2~", "qwprogs.dat.~9~", "qwprogs.dat.~3~"},
                       "qwprogs.dat.~10~",
                       "qwprogs.dat.~10~"},
        BackupNameCase{"MoreDigitsIsHigher",
                       {"qwprogs.dat.~10~", "qwprogs.dat.~9~"},
                       "qwprogs.dat.~11~",
                       "qwprogs.dat.~11~"},
        BackupNameCase{"LeadingZeroAndOthersCountForNothing",
                       {"qwprogs.dat.~01~", "spprogs.dat.~7~", "qwprogs.dat.~x~", "qwprogs.dat.~~",
                        "qwprogs.dat~", "qwprogs.dat.~-3~", "xqwprogs.dat.~5~"},
                       "qwprogs.dat.~1~",
                       "qwprogs.dat~"},
        BackupNameCase{"PastSixtyFourBits",
                       {"qwprogs.dat.~18446744073709551615~"},
                       "qwprogs.dat.~18446744073709551616~",
                       "qwprogs.dat.~18446744073709551616~"},
        BackupNameCase{"TwentyNines",
                       {"qwprogs.dat.~99999999999999999999~", "qwprogs.dat.~5~"},
                       "qwprogs.dat.~100000000000000000000~",
                       "qwprogs.dat.~100000000000000000000~"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a user types to get a slot back: set of that text writes the slot
// unchanged, and no shorter text would.
struct SlotCase {
    const char* name;
    std::string slot;
    std::string line;
};

void PrintTo(const SlotCase& slot, std::ostream* out) {
    *out << slot.name;
}

std::string Padded(std::size_t before, std::string_view text) {
    std::string slot(before, ' ');
    slot += text;
    slot.resize(MessageLineWidth, ' ');
    return slot;
}

class LineForASlot : public ::testing::TestWithParam<SlotCase> {};

TEST_P(LineForASlot, IsTheShortestTextLaidOutIntoIt) {
    const auto& row = GetParam();
    ASSERT_EQ(row.slot.size(), MessageLineWidth);
    EXPECT_EQ(LineForSlot(row.slot), row.line);
    EXPECT_EQ(LayOutLine(row.line), row.slot);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, LineForASlot,
    ::testing::Values(SlotCase{"Empty", std::string(40, ' '), ""},
                      SlotCase{"Centred", Padded(18, "abc"), "abc"},
                      SlotCase{"CentredEven", Padded(17, "abcdef"), "abcdef"},
                      // Typed as "  ab": 20 spaces in front, 18 behind.
                      SlotCase{"TypedWithLeadingSpaces", Padded(20, "ab"), "  ab"},
                      SlotCase{"TypedWithTrailingSpaces", Padded(17, "ab"), "ab   "},
                      // The 39th column's space is the odd one LayOutLine adds itself.
                      SlotCase{"LeftAligned", Padded(0, "Bem-vindo"),
                               "Bem-vindo" + std::string(30, ' ')},
                      SlotCase{"RightAligned", std::string(31, ' ') + "Bem-vindo",
                               std::string(31, ' ') + "Bem-vindo"},
                      SlotCase{"Full", std::string(40, 'x'), std::string(40, 'x')},
                      SlotCase{"ThirtyNine", std::string(39, 'x') + " ", std::string(39, 'x')},
                      SlotCase{"Accented", Padded(16, "a\xE7\xE3o!!!"), "a\xE7\xE3o!!!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineForASlot, UndoesLayOutLineForEveryLengthAndLeadingRun) {
    for (std::size_t length = 0; length <= MessageLineWidth; ++length) {
        for (std::size_t spaces = 0; spaces <= length; ++spaces) {
            const std::string typed = std::string(spaces, ' ') + std::string(length - spaces, 'q');
            const std::string slot = LayOutLine(typed);
            const std::string line = LineForSlot(slot);
            EXPECT_EQ(LayOutLine(line), slot) << '"' << typed << '"';
            EXPECT_LE(line.size(), typed.size()) << '"' << typed << '"';
        }
    }
    EXPECT_THROW(LineForSlot("short"), std::invalid_argument);
}

}  // namespace
}  // namespace kelvra
