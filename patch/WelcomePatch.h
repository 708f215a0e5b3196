// The welcome message inside a QuakeWorld server's "qwprogs.dat" and the one
// operation that rewrites it in place.
//
// The file is treated as opaque bytes: the message is found by content (the
// first MessageMarker) and only its five 40-byte line slots are ever written.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "Backup.h"
#include "FileLayer.h"
#include "IoFailure.h"

namespace kelvra {

// The overloads without a SystemCalls (FileLayer.h) use the operating
// system's own calls.

// Resolved against the current working directory at each call.
inline constexpr const char* GameLogicFileName = "qwprogs.dat";

inline constexpr std::size_t MessageLineCount = 5;
inline constexpr std::size_t MessageLineWidth = 40;
// Slot width plus the one separator byte between neighbouring slots.
inline constexpr std::size_t MessageLineStride = 41;
// From the marker's first byte to the first slot's first byte.
inline constexpr std::size_t MessageAreaOffset = 31;

// "Glarno's", a line feed and three bytes above 0x7F; compared byte for byte.
inline constexpr std::array<unsigned char, 12> MessageMarker = {0x47, 0x6C, 0x61, 0x72, 0x6E, 0x6F,
                                                                0x27, 0x73, 0x0A, 0xD4, 0xEF, 0xD4};

// Bytes from the marker's first byte to just past the last slot: a file must
// hold at least this many from the marker on for its message to be written.
inline constexpr std::size_t MessageAreaEnd =
    MessageAreaOffset + MessageLineStride * (MessageLineCount - 1) + MessageLineWidth;

// Offset of byte `column` of line `line` for a marker at `marker`.
constexpr std::int64_t SlotByteOffset(std::int64_t marker, std::size_t line, std::size_t column) {
    return marker +
           static_cast<std::int64_t>(MessageAreaOffset + MessageLineStride * line + column);
}

// Five lines, top line first, each 0 to MessageLineWidth single-byte
// characters (Windows-1252 codes as the window delivers them).
class WelcomeMessage {
  public:
    using Lines = std::array<std::string, MessageLineCount>;

    // Throws std::invalid_argument for a line longer than MessageLineWidth:
    // such a line is the caller's mistake and is never cut silently.
    explicit WelcomeMessage(Lines lines);

    const Lines& lines() const noexcept { return lines_; }

  private:
    Lines lines_;
};

// The file was read but holds nothing this tool may change: no welcome
// message, or a length the signed 32-bit count cannot hold. Nothing was
// written. The text is in Portuguese (UTF-8), for the user.
class UnsuitableFile : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct FoundMessage;

// Another run of this tool (a window, the command line) is changing the
// file and did not finish within MessageLockWait; nothing was written. The
// text is in Portuguese (UTF-8).
class FileBusy : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A write of the message, the flush or the close failed. Code and text as
// for any IoFailure; what the system had stored by then, as each write
// said it: the lines stored whole, top first, and whether the next one was
// stored in part (a short write). Nothing stored means the file is as it
// was; every line stored, that the flush or the close failed.
class PartlyWritten : public IoFailure {
  public:
    PartlyWritten(const IoFailure& failure, std::size_t wholeLines, bool lineInPart,
                  bool flushed = false)
        : IoFailure(failure), wholeLines_(wholeLines), lineInPart_(lineInPart), flushed_(flushed) {}
    std::size_t wholeLines() const noexcept { return wholeLines_; }
    bool lineInPart() const noexcept { return lineInPart_; }
    bool NothingStored() const noexcept { return wholeLines_ == 0 && !lineInPart_; }
    // Every line stored, flushed to the disk and read back: only the close
    // failed.
    bool flushed() const noexcept { return flushed_; }

  private:
    std::size_t wholeLines_;
    bool lineInPart_;
    bool flushed_;
};

// The slots held the message already, and flushing the file (so that what
// an earlier run wrote reaches the disk) failed. Code and text as for any
// IoFailure.
class NotFlushed : public IoFailure {
  public:
    explicit NotFlushed(const IoFailure& failure) : IoFailure(failure) {}
};

// The message was written whole into the file that "qwprogs.dat" named
// when it was read, but that name no longer leads to that file (it was
// renamed or replaced meanwhile, as a deploy does): the file now by that
// name does not hold the new message. The text is in Portuguese (UTF-8).
class WrittenElsewhere : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The message was written and flushed, but the file read back afterwards,
// under the lock, does not hold it: another program changed it in place
// meanwhile (truncated it, copied another file onto it, wrote a byte of
// the message). The text says what was found, in Portuguese (UTF-8).
class ChangedWhileWriting : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The message was written and flushed, but reading it back to confirm it
// failed: code and text as for any IoFailure.
class NotReadBack : public IoFailure {
  public:
    explicit NotReadBack(const IoFailure& failure) : IoFailure(failure) {}
};

// How long a run waits for another to finish with the file.
inline constexpr std::chrono::milliseconds MessageLockWait{5000};

// This tool's own lock on "qwprogs.dat", held from the read to the last
// write, so that two runs at once (two administrators, a cron job and a
// person) end with one whole message, never a mix. Advisory: the game
// server and every other program still read and write the file freely.
class MessageLock {
  public:
    // Opens the file for reading, and takes the lock that a change holds
    // alone. Throws IoFailure, or FileBusy after `wait`. A file that is no
    // regular file gets no lock: nothing will be written. `beforeWaiting`
    // is called once if another run holds it and this one begins to wait.
    explicit MessageLock(SystemCalls& calls, std::chrono::milliseconds wait = MessageLockWait,
                         const std::function<void()>& beforeWaiting = {});

    // ReadWelcomeMessage for a change, through the very descriptor the lock
    // is held on.
    FoundMessage Read();

    // Flushes what the system holds of the file to the disk. Throws
    // IoFailure.
    void Flush();

    // The locked file, which the backup copies.
    CheckedFile& File() noexcept { return file_; }

    // Throws UnsuitableFile, closing the file, when "qwprogs.dat" no longer
    // names the file locked (another put in its place, as a deploy does):
    // its words say that nothing was written, nor, `backupAsked`, copied.
    void RequireNamed(bool backupAsked);

    // Opens the locked file for writing as well, once a change is to be
    // written, before its backup: a file that may not be written is refused
    // (IoFailure) before anything is copied or written, and one that the
    // name leads to no more (UnsuitableFile) too. A run that writes nothing
    // never opens it so.
    void OpenForWriting(bool backupAsked);

    // Writes the five laid-out lines into the slots `found` (this lock's
    // Read) names, through the file opened for writing, top to bottom,
    // once the name is seen to lead to it still and its marker to stand
    // there still (UnsuitableFile when another program replaced it or
    // changed it in place meanwhile: nothing written), flushes them, reads
    // them back (ChangedWhileWriting, NotReadBack) and closes that handle.
    // Throws IoFailure at the first failing step before the first write,
    // and PartlyWritten from it on; lines already written stay. Then checks
    // that "qwprogs.dat" still names the file written, and throws
    // WrittenElsewhere when it does not. The lock is released when this
    // object goes.
    void Write(const FoundMessage& found, const WelcomeMessage& message);

  private:
    SystemCalls& calls_;
    CheckedFile file_;
    FileStatus status_;
    std::optional<CheckedFile> writing_;
};

// What one read of "qwprogs.dat" found.
struct FoundMessage {
    std::int32_t marker = 0;
    FileIdentity file;
    // The five slots as stored, 40 bytes each.
    WelcomeMessage::Lines stored;
    // Read without the tool's lock, as the file system keeps none (a read
    // between changes alone): another run may have been writing meanwhile.
    bool unlocked = false;
};

// Reads "qwprogs.dat" whole, opened with `access`, and returns where its
// message is and what its slots hold. Throws IoFailure at the first failing
// file step, or UnsuitableFile when the file is no regular file, has no
// marker, no room for the whole area after it, or 2 GiB or more. Opened
// read-only, it works on a file that may not be written.
FoundMessage ReadWelcomeMessage(Access access);
FoundMessage ReadWelcomeMessage(SystemCalls& calls, Access access);

// ReadWelcomeMessage with read access alone, before or after a change but
// never in the middle of one: under the tool's lock as a reader, which
// readers share. Throws as ReadWelcomeMessage does, or FileBusy after
// `wait`; `waited`, when given, tells whether a change held the lock, and
// `beforeWaiting` is called once when the read begins to wait for it.
FoundMessage ReadBetweenChanges(SystemCalls& calls,
                                std::chrono::milliseconds wait = MessageLockWait,
                                bool* waited = nullptr,
                                const std::function<void()>& beforeWaiting = {});

// Reads "qwprogs.dat" whole and returns the offset of its first marker.
// Throws IoFailure at the first failing file step, or UnsuitableFile when the
// file has no marker, no room for the whole area after it, or 2 GiB or more.
// One of the patch's named steps; the change itself reads under its lock
// (MessageLock::Read), and only the tests call this.
std::int32_t LocateMessageArea();

// `text` centred in exactly MessageLineWidth characters; when the free space
// is odd, the odd space goes to the right. Throws std::invalid_argument for a
// text longer than MessageLineWidth.
std::string LayOutLine(std::string_view text);

// The shortest text that LayOutLine lays out into exactly `slot` (40
// bytes): what a user would type to get that slot back. A slot that is not
// centred (aligned left or right) comes back whole, its 40 bytes, which
// LayOutLine leaves as they are. Throws std::invalid_argument for a slot
// that is not MessageLineWidth bytes.
std::string LineForSlot(std::string_view slot);

// Whether writing `message` would change nothing in the slots `found`.
bool WritesNothingNew(const FoundMessage& found, const WelcomeMessage& message);

// Opens "qwprogs.dat" and writes the five laid-out lines into their slots
// after a marker at `marker`, top to bottom, then flushes them to disk and
// reads them back. Before the first write it checks, on the file just
// opened, that the marker still stands at `marker`: a file changed
// meanwhile gets nothing written and fails with UnsuitableFile. Throws
// IoFailure at the first failing file step before the first write, and
// PartlyWritten from it on; lines already written stay. One of the patch's
// named steps; the change writes through its lock (MessageLock::Write), and
// only the tests call this.
void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message);

// How a change goes. The defaults are the window's Ok: always write.
struct ChangeOptions {
    // Write nothing when the slots already hold the message.
    bool onlyWhenChanged = false;
    // Before the first write, copy the file whole beside it (Backup.h).
    std::optional<BackupRule> backup{};
    // Read with read access alone and write nothing: what a change would do,
    // and whether it would be refused.
    bool dryRun = false;
    // How long to wait for another run that holds the file.
    std::chrono::milliseconds lockWait = MessageLockWait;
    // Called once when another run holds the file and the change begins to
    // wait for it: a front-end says why nothing happens yet.
    std::function<void()> beforeWaiting{};
};

// What a change did.
struct ChangeOutcome {
    // The slots as they were, 40 bytes each.
    WelcomeMessage::Lines before;
    // Whether the message differs from them.
    bool changed = false;
    // Whether the message was written.
    bool written = false;
    // The backup's name in the file's directory; empty when none was made.
    std::string backup;
    // Whether the system confirmed that the backup's name reached the disk
    // (the directory's flush); the message was written all the same.
    bool backupDurable = true;
    // Dry run: the failure a real change would meet where it opens the file
    // for writing (one that may not be written), if any.
    std::optional<IoFailure> refused;
    // Dry run: another run held the file, and the dry run waited for it, as
    // a real run would have.
    bool waited = false;
    // Dry run with a backup: what the backup would meet (BackupExists, or
    // an IoFailure for a directory that may not be written), if anything;
    // otherwise `backup` is the name it would take.
    std::exception_ptr backupRefused;
};

// A change failed after its backup was made: the backup's name in the
// file's directory, the administrator's way back; the failure itself is
// nested (std::rethrow_if_nested).
class FailedAfterBackup : public std::runtime_error {
  public:
    explicit FailedAfterBackup(std::string backup)
        : std::runtime_error("failed after the backup"), backup_(std::move(backup)) {}
    const std::string& backup() const noexcept { return backup_; }

  private:
    std::string backup_;
};

// A backup asked for failed (the cause is nested, std::rethrow_if_nested):
// nothing was written. BackupExists comes as itself.
class BackupFailed : public std::runtime_error {
  public:
    BackupFailed() : std::runtime_error("backup failed") {}
};

// The one change of the message: under a MessageLock, reads the file,
// compares, makes the backup and writes, as `options` say. Throws as
// MessageLock, ReadWelcomeMessage and WriteMessageArea do, BackupExists or
// BackupFailed; the lock is held from the read to the last write. The file
// is opened for writing only once it is to be written: a dry run, and a
// file that holds the message already with `onlyWhenChanged`, are only
// read. Such a file is flushed all the same, since an earlier run's flush
// may have failed (NotFlushed).
ChangeOutcome ChangeWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls,
                                   const ChangeOptions& options);

// ChangeWelcomeMessage with the window's options: the message is written,
// changed or not.
void PatchWelcomeMessage(const WelcomeMessage& message);
void PatchWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls);
// The same, calling `beforeWaiting` once if another run holds the file and
// the change begins to wait for it (ChangeOptions::beforeWaiting).
void PatchWelcomeMessage(const WelcomeMessage& message, const std::function<void()>& beforeWaiting);

}  // namespace kelvra
