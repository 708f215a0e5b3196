#include "WelcomePatch.h"

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileLayer.h"
#include "MarkerSearch.h"

namespace kelvra {
namespace {

void RequireLineFits(std::string_view text) {
    if (text.size() > MessageLineWidth) {
        throw std::invalid_argument("a welcome-message line holds at most " +
                                    std::to_string(MessageLineWidth) + " characters, not " +
                                    std::to_string(text.size()));
    }
}

std::string AboutTheFile(const char* what) {
    return std::string("O arquivo \"") + GameLogicFileName + "\" " + what;
}

UnsuitableFile NoMessage() {
    return UnsuitableFile(
        AboutTheFile("não contém mensagem de boas-vindas que possa ser alterada"));
}

// Reads the open file whole, through its offsets, and tells what it found,
// failing unless the whole area after the first marker lies inside the
// file. The file stays open.
FoundMessage ReadMessageArea(CheckedFile& file, const FileStatus& status, Access access) {
    // A pipe or a directory by that name holds no message; nothing is read
    // from it, so nothing waits for a writer.
    if (!status.regular) {
        throw NoMessage();
    }
    if (status.length > std::numeric_limits<std::int32_t>::max()) {
        throw UnsuitableFile(AboutTheFile(access == Access::ReadOnly
                                              ? "tem 2 GiB ou mais e não pode ser lido"
                                              : "tem 2 GiB ou mais e não pode ser alterado"));
    }
    // Left uninitialised: the read overwrites every byte.
    const auto size = static_cast<std::size_t>(status.length);
    const auto contents = std::make_unique_for_overwrite<std::byte[]>(size);
    const std::span<std::byte> bytes(contents.get(), size);
    file.ReadExactlyAt(bytes, 0);
    const std::optional<std::size_t> marker = FindMessageMarker(bytes);
    if (!marker || *marker + MessageAreaEnd > bytes.size()) {
        throw NoMessage();
    }
    FoundMessage found{
        .marker = static_cast<std::int32_t>(*marker), .file = status.identity, .stored = {}};
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const auto slot = bytes.subspan(
            static_cast<std::size_t>(SlotByteOffset(found.marker, line, 0)), MessageLineWidth);
        found.stored[line].assign(reinterpret_cast<const char*>(slot.data()), slot.size());
    }
    return found;
}

// Writing at a stale offset into a file whose message moved would
// overwrite its game code: the file must still be long enough, with its
// marker in place, before the first write.
FileStatus RequireMarkerAt(CheckedFile& file, std::int32_t marker) {
    const FileStatus status = file.Status();
    bool same =
        status.regular && marker + static_cast<std::int64_t>(MessageAreaEnd) <= status.length;
    if (same) {
        std::array<std::byte, MessageMarker.size()> there{};
        file.ReadExactlyAt(there, marker);
        same = FindMessageMarker(there) == std::size_t{0};
    }
    if (!same) {
        file.Close();
        throw UnsuitableFile(
            AboutTheFile("foi trocado ou alterado por outro programa depois de lido; nada foi "
                         "gravado. Tente de novo"));
    }
    return status;
}

// After the writes and their flush, still under the lock, the file read back
// through the same handle: its identity and length as before the writes,
// the marker where it was, and the five slots as written. Another program
// may have written the file in place meanwhile (a deploy's cp, a
// truncate): the lock binds only this tool's runs.
void RequireWritten(CheckedFile& file, std::int32_t marker, const WelcomeMessage& message,
                    const FileStatus& before) {
    std::vector<std::string> found;
    try {
        const FileStatus after = file.Status();
        if (after.identity != before.identity) {
            found.push_back("não é mais o mesmo arquivo");
        }
        if (after.length != before.length) {
            found.push_back("tinha " + std::to_string(before.length) + " bytes e tem agora " +
                            std::to_string(after.length));
        }
        if (marker + static_cast<std::int64_t>(MessageAreaEnd) > after.length) {
            found.push_back("a mensagem não cabe mais nele");
        } else {
            std::array<std::byte, MessageMarker.size()> there{};
            file.ReadExactlyAt(there, marker);
            if (FindMessageMarker(there) != std::size_t{0}) {
                found.push_back("o marcador da mensagem não está mais onde estava");
            }
            std::string differing;
            for (std::size_t line = 0; line < MessageLineCount; ++line) {
                std::array<char, MessageLineWidth> slot{};
                file.ReadExactlyAt(std::as_writable_bytes(std::span(slot)),
                                   SlotByteOffset(marker, line, 0));
                if (std::string_view(slot.data(), slot.size()) !=
                    LayOutLine(message.lines()[line])) {
                    differing += (differing.empty() ? "" : ", ") + std::to_string(line + 1);
                }
            }
            if (!differing.empty()) {
                const bool one = differing.size() == 1;
                found.push_back((one ? "a linha " : "as linhas ") + differing +
                                (one ? " não tem" : " não têm") + " o que foi gravado");
            }
        }
    } catch (const IoFailure& failure) {
        throw NotReadBack(failure);
    }
    if (found.empty()) {
        return;
    }
    std::string words =
        "Depois de gravar, o arquivo foi lido de volta e não tem o que foi gravado: ";
    for (std::size_t index = 0; index < found.size(); ++index) {
        words += (index == 0 ? "" : "; ") + found[index];
    }
    throw ChangedWhileWriting(
        words +
        ". Outro programa o alterou ao mesmo tempo? Confira o arquivo (kelvra-welcome "
        "show) antes de gravar de novo");
}

// Whether "qwprogs.dat" names the file `open` now.
bool StillNamed(SystemCalls& calls, const FileIdentity& open) {
    FileStatus now;
    const bool named = Retried(
        calls, [&] { return calls.StatusOfPath(GameLogicFileName, now); },
        [](bool known) { return known; });
    return named && now.identity == open;
}

// The file that "qwprogs.dat" names now must be the one just written.
void RequireStillNamed(SystemCalls& calls, const FileIdentity& written) {
    if (!StillNamed(calls, written)) {
        throw WrittenElsewhere(
            "A mensagem foi gravada no arquivo que se chamava \"" + std::string(GameLogicFileName) +
            "\" quando foi lido, mas esse nome não leva mais a ele (foi renomeado ou trocado "
            "durante a gravação): o \"" +
            GameLogicFileName + "\" de agora não tem a mensagem nova. Grave de novo");
    }
}

// The five lines written through the open `file`, flushed, read back
// (RequireWritten, against `before`) and the file closed.
void WriteThrough(CheckedFile& file, std::int32_t marker, const WelcomeMessage& message,
                  const FileStatus& before) {
    std::size_t wholeLines = 0;
    try {
        for (; wholeLines < MessageLineCount; ++wholeLines) {
            const std::string laidOut = LayOutLine(message.lines()[wholeLines]);
            file.WriteAt(std::as_bytes(std::span(laidOut)), SlotByteOffset(marker, wholeLines, 0));
        }
        file.Flush();
    } catch (const ShortWrite& failure) {
        // A write that returned 0 stored nothing of its line.
        throw PartlyWritten(failure, wholeLines, failure.stored() > 0);
    } catch (const IoFailure& failure) {
        // A write the system refused stored nothing of its line.
        throw PartlyWritten(failure, wholeLines, false);
    }
    RequireWritten(file, marker, message, before);
    try {
        file.Close();
    } catch (const IoFailure& failure) {
        // Every line was stored, flushed and read back; the close alone
        // failed.
        throw PartlyWritten(failure, wholeLines, false, true);
    }
}

// Whether a change with `options` writes, now that it knows whether the
// message differs from the slots: a dry run asks about it, a real run opens
// the file for writing for it.
bool ChangeWrites(bool changed, const ChangeOptions& options) {
    return changed || !options.onlyWhenChanged;
}

// Another program put another file under the name since the read.
UnsuitableFile Replaced(bool backupAsked) {
    return UnsuitableFile(
        backupAsked ? AboutTheFile("foi trocado por outro programa depois de lido; nem a cópia de "
                                   "segurança nem a mensagem foram gravadas. Tente de novo")
                    : AboutTheFile("foi trocado ou alterado por outro programa depois de lido; "
                                   "nada foi gravado. Tente de novo"));
}

}  // namespace

WelcomeMessage::WelcomeMessage(Lines lines) : lines_(std::move(lines)) {
    for (const auto& line : lines_) {
        RequireLineFits(line);
    }
}

FoundMessage ReadWelcomeMessage(SystemCalls& calls, Access access) {
    CheckedFile file(calls, GameLogicFileName, access);
    const FileStatus status = file.Status();
    FoundMessage found = ReadMessageArea(file, status, access);
    file.Close();
    return found;
}

// Another program held the lock all the time a run waited: whoever holds
// it, as the lock itself cannot tell. Elsewhere than on Windows, any
// program's flock on the file is the same lock.
FileBusy Busy(const char* notDone) {
#ifdef _WIN32
    constexpr const char* Holders = "Admin ou do kelvra-welcome); nada foi ";
#else
    constexpr const char* Holders = "Admin ou do kelvra-welcome, ou um flock); nada foi ";
#endif
    return FileBusy(AboutTheFile("está bloqueado por outro programa (outra execução do Kelvra ") +
                    Holders + notDone + ". Tente de novo quando ele terminar");
}

MessageLock::MessageLock(SystemCalls& calls, std::chrono::milliseconds wait,
                         const std::function<void()>& beforeWaiting)
    : calls_(calls), file_(calls, GameLogicFileName, Access::ReadOnly), status_(file_.Status()) {
    // What stands there is refused in the system's own words where it may
    // not be opened for writing (a directory); it gets no lock, as nothing
    // will be written into it.
    if (!status_.regular) {
        OpenForWriting(false);
        return;
    }
    bool taken = false;
    try {
        taken = file_.Lock(wait, LockKind::Exclusive, beforeWaiting);
    } catch (const IoFailure& failure) {
        // NFS and CIFS take this lock only on a descriptor open for writing
        // (flock(2)): there the change opens it so at once.
        if (failure.problem() != PathProblem::NotOpen) {
            throw;
        }
        OpenForWriting(false);
        taken = writing_->Lock(wait, LockKind::Exclusive, beforeWaiting);
    }
    if (!taken) {
        throw Busy("gravado");
    }
}

FoundMessage MessageLock::Read() {
    return ReadMessageArea(file_, status_, Access::ReadWrite);
}

void MessageLock::RequireNamed(bool backupAsked) {
    if (!StillNamed(calls_, status_.identity)) {
        file_.Close();
        throw Replaced(backupAsked);
    }
}

void MessageLock::OpenForWriting(bool backupAsked) {
    if (writing_) {
        return;
    }
    const FileHandle handle = Retried(
        calls_, [&] { return calls_.OpenForWriting(file_.handle(), GameLogicFileName); },
        [](FileHandle opened) { return opened != NoFileHandle; });
    if (handle == NoFileHandle) {
        throw FailureFromSystemError(calls_.LastError());
    }
    writing_.emplace(calls_, handle);
    // Opened by the name where the system cannot reopen a descriptor: it
    // must have led to the locked file.
    if (writing_->Status().identity != status_.identity) {
        writing_->Close();
        throw Replaced(backupAsked);
    }
}

void MessageLock::Write(const FoundMessage& found, const WelcomeMessage& message) {
    OpenForWriting(false);
    // Another program may have put another file in its place or changed it
    // in place since the read (the lock binds only this tool's runs):
    // nothing is written into a file the name no longer leads to, nor
    // where the marker no longer stands.
    RequireNamed(false);
    const FileStatus before = RequireMarkerAt(*writing_, found.marker);
    WriteThrough(*writing_, found.marker, message, before);
    RequireStillNamed(calls_, status_.identity);
}

FoundMessage ReadBetweenChanges(SystemCalls& calls, std::chrono::milliseconds wait, bool* waited,
                                const std::function<void()>& beforeWaiting) {
    CheckedFile file(calls, GameLogicFileName, Access::ReadOnly);
    const FileStatus status = file.Status();
    bool unlocked = false;
    if (status.regular) {
        bool free = false;
        try {
            free = file.Lock(std::chrono::milliseconds(0), LockKind::Shared);
        } catch (const IoFailure& failure) {
            // A file system without locks (some network shares): the read
            // goes on, and says that others could not be kept out.
            if (failure.problem() != PathProblem::NoLocks &&
                failure.problem() != PathProblem::Unsupported) {
                throw;
            }
            unlocked = true;
        }
        if (waited != nullptr) {
            *waited = !free && !unlocked;
        }
        if (!free && !unlocked && !file.Lock(wait, LockKind::Shared, beforeWaiting)) {
            throw Busy("lido");
        }
    }
    FoundMessage found = ReadMessageArea(file, status, Access::ReadOnly);
    found.unlocked = unlocked;
    file.Close();
    return found;
}

void MessageLock::Flush() {
    file_.Flush();
}

FoundMessage ReadWelcomeMessage(Access access) {
    return ReadWelcomeMessage(OperatingSystemCalls(), access);
}

std::int32_t LocateMessageArea() {
    return ReadWelcomeMessage(Access::ReadWrite).marker;
}

std::string LayOutLine(std::string_view text) {
    RequireLineFits(text);
    const std::size_t before = (MessageLineWidth - text.size()) / 2;
    std::string line(MessageLineWidth, ' ');
    line.replace(before, text.size(), text);
    return line;
}

std::string LineForSlot(std::string_view slot) {
    if (slot.size() != MessageLineWidth) {
        throw std::invalid_argument("a slot holds exactly " + std::to_string(MessageLineWidth) +
                                    " bytes, not " + std::to_string(slot.size()));
    }
    // A text of length L lands at (40 - L) / 2: try each length, shortest
    // first; at 40 the slot itself always fits.
    for (std::size_t length = 0;; ++length) {
        const std::string_view text = slot.substr((MessageLineWidth - length) / 2, length);
        if (LayOutLine(text) == slot) {
            return std::string(text);
        }
    }
}

bool WritesNothingNew(const FoundMessage& found, const WelcomeMessage& message) {
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        if (LayOutLine(message.lines()[line]) != found.stored[line]) {
            return false;
        }
    }
    return true;
}

void WriteMessageArea(std::int32_t marker, const WelcomeMessage& message) {
    if (marker < 0) {
        throw std::invalid_argument("the marker offset cannot be negative");
    }
    CheckedFile file(OperatingSystemCalls(), GameLogicFileName);
    const FileStatus before = RequireMarkerAt(file, marker);
    WriteThrough(file, marker, message, before);
}

ChangeOutcome ChangeWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls,
                                   const ChangeOptions& options) {
    ChangeOutcome outcome;
    if (options.dryRun) {
        // Opened for reading alone: a dry run writes nothing, and asks the
        // system whether a change could write, without opening it so.
        const FoundMessage found =
            ReadBetweenChanges(calls, options.lockWait, &outcome.waited, options.beforeWaiting);
        outcome.before = found.stored;
        outcome.changed = !WritesNothingNew(found, message);
        // A real run opens the file for writing only when it writes.
        const auto mayWrite = [&] { return calls.MayWrite(GameLogicFileName); };
        if (ChangeWrites(outcome.changed, options) &&
            !Retried(calls, mayWrite, [](bool may) { return may; })) {
            outcome.refused = FailureFromSystemError(calls.LastError());
        }
        if (options.backup) {
            try {
                outcome.backup = CheckBackup(calls, *options.backup);
            } catch (const std::exception&) {
                outcome.backupRefused = std::current_exception();
            }
        }
        return outcome;
    }
    // One open file for the whole change: the lock is held on it, and the
    // read and the backup's copy go through it; the writes through the same
    // file opened for writing once a write is due.
    MessageLock lock(calls, options.lockWait, options.beforeWaiting);
    const FoundMessage found = lock.Read();
    outcome.before = found.stored;
    outcome.changed = !WritesNothingNew(found, message);
    if (!ChangeWrites(outcome.changed, options)) {
        try {
            lock.Flush();
        } catch (const IoFailure& failure) {
            throw NotFlushed(failure);
        }
        return outcome;
    }
    // Opened for writing only now that it is to be written, and before the
    // backup: no copy is made of a file that may not be written.
    lock.OpenForWriting(options.backup.has_value());
    if (options.backup) {
        // No copy of a file the name no longer leads to.
        lock.RequireNamed(true);
        try {
            outcome.backup =
                MakeBackup(calls, *options.backup, lock.File(), &outcome.backupDurable);
        } catch (const BackupExists&) {
            throw;
        } catch (...) {
            std::throw_with_nested(BackupFailed());
        }
    }
    try {
        lock.Write(found, message);
    } catch (...) {
        if (outcome.backup.empty()) {
            throw;
        }
        std::throw_with_nested(FailedAfterBackup(outcome.backup));
    }
    outcome.written = true;
    return outcome;
}

void PatchWelcomeMessage(const WelcomeMessage& message, SystemCalls& calls) {
    ChangeWelcomeMessage(message, calls, {});
}

void PatchWelcomeMessage(const WelcomeMessage& message) {
    PatchWelcomeMessage(message, OperatingSystemCalls());
}

void PatchWelcomeMessage(const WelcomeMessage& message,
                         const std::function<void()>& beforeWaiting) {
    ChangeWelcomeMessage(message, OperatingSystemCalls(), {.beforeWaiting = beforeWaiting});
}

}  // namespace kelvra
