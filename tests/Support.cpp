/*
 * Gives tests a scratch working directory, whole-file reads and a system-call layer that logs
 * calls and can make a chosen one fail. Each file operation of the layer first passes a common
 * check, which may answer it as interrupted, fail it with a set error or let it through to the
 * real system. Short transfers are decided after that check, from the same count of recorded
 * steps. An injected error stays readable only until the next checked call, so it must be asked
 * for right after the failure. Handles are tracked from opening to closing, which lets a test see
 * what was left open.
 */
#include "Support.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace kelvra::testing {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
    // A new name until one is free: create_directory makes it only if it
    // was not there, so no other test's directory is ever shared.
    std::random_device entropy;
    do {
        path_ = std::filesystem::temp_directory_path() /
                ("kelvra-test-" + std::to_string(entropy()) + std::to_string(entropy()));
    } while (!std::filesystem::create_directory(path_));
    // Enterable by anyone, so that a refusal in an unprivileged child comes
    // from the file's own mode, not from the directory.
    std::filesystem::permissions(path_, std::filesystem::perms(0755));
    // The working directory belongs to the whole process, so objects whose lives overlap must be
    // destroyed in reverse order to restore it properly.
    std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // Left before it is removed, since Windows does not delete a process's current directory. Both
    // calls take an error_code so that the destructor does not throw.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// Takes the size first and then reads exactly that many bytes. A missing file throws from
// file_size; one that has shrunk in between fails the read and throws below.
std::vector<std::byte> ReadWholeFile(const std::filesystem::path& path) {
    std::vector<std::byte> bytes(std::filesystem::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return bytes;
}

std::string ReadTextFile(const std::filesystem::path& path) {
    // A stream that failed to open is at its end at once, so a missing file gives an empty string
    // without a check.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the text's bytes without adding a terminator; zero bytes inside the view are kept.
std::vector<std::byte> Bytes(std::string_view text) {
    const auto span = std::as_bytes(std::span(text));
    return {span.begin(), span.end()};
}

std::string ToString(Step step) {
    // Without a default label, compilers can warn when a new step has no case here. The text is
    // not always the enumerator's name: WriteAt gives "write".
    switch (step) {
        case Step::Open:
            return "open";
        case Step::OpenForWriting:
            return "openForWriting";
        case Step::Status:
            return "status";
        case Step::Read:
            return "read";
        case Step::ReadAt:
            return "readAt";
        case Step::WriteAt:
            return "write";
        case Step::Flush:
            return "flush";
        case Step::Close:
            return "close";
        case Step::Lock:
            return "lock";
        case Step::PathStatus:
            return "pathStatus";
        case Step::Create:
            return "create";
        case Step::Permissions:
            return "permissions";
        case Step::Rename:
            return "rename";
        case Step::Remove:
            return "remove";
        case Step::MayCreate:
            return "mayCreate";
        case Step::MayWrite:
            return "mayWrite";
        case Step::CreateUnnamed:
            return "createUnnamed";
        case Step::Link:
            return "link";
        case Step::FlushDirectory:
            return "flushdirectory";
    }
    return "?";
}

// GoogleTest finds this overload by name and uses it to show a step in a failed expectation as
// text instead of a number.
void PrintTo(Step step, std::ostream* out) {
    *out << ToString(step);
}

// For example, {Read} becomes {Open, Status, Lock, Read, Close}.
std::vector<Step> UnderTheLock(std::vector<Step> steps) {
    steps.insert(steps.begin(), {Step::Open, Step::Status, Step::Lock});
    steps.push_back(Step::Close);
    return steps;
}

// Decides the fate of one call: an error number means the caller must fail without reaching the
// system, nullopt means go on. Each file operation calls it exactly once, before anything else,
// since it also advances the count that faults are matched against.
std::optional<int> RecordingCalls::Intercept(Step step) {
    // Clearing these first makes LastError() and Interrupted() speak of this call and not of an
    // earlier injected failure.
    injected_.reset();
    interruptedNow_ = false;
    // close() and remove() are never retried, so they are never
    // interrupted here either.
    if (interruptFirstTry && step != Step::Close && step != Step::Remove && !interrupted_) {
        // The flag lets the next try through, so calls alternate between interrupted and real. An
        // interrupted try returns before it is recorded, which keeps the step list and the call
        // numbers the same as in a run without interruptions.
        interrupted_ = true;
        interruptedNow_ = true;
        injected_ = EINTR;
        return injected_;
    }
    interrupted_ = false;
    steps_.push_back(step);
    // The step is already recorded, so the size is this call's 1-based number: with beforeCall 3
    // the hook runs ahead of the third call. It also runs before a fault set for the same call.
    if (meanwhile && beforeCall != 0 && steps_.size() == beforeCall) {
        meanwhile();
    }
    // Short transfers are left out because such a call does not fail; the reads and the write ask
    // IsShortTransfer() for them.
    if (fault_ && !fault_->shortTransfer && fault_->call == steps_.size()) {
        injected_ = fault_->error;
        return injected_;
    }
    return std::nullopt;
}

// Valid only after Intercept() has recorded the current call. Just Read, ReadAt and WriteAt ask,
// so a short-transfer fault numbered for another kind of step changes nothing.
bool RecordingCalls::IsShortTransfer() const {
    return fault_ && fault_->shortTransfer && fault_->call == steps_.size();
}

FileHandle RecordingCalls::OpenExisting(const char* path, Access access) {
    if (Intercept(Step::Open)) {
        return NoFileHandle;
    }
    // The count is shared with OpenForWriting and grows only while a hook is set; opens failed by
    // injection are not counted. It starts at 1, so a beforeOpen of 0 never matches.
    if (meanwhile && ++opens_ == beforeOpen) {
        meanwhile();
    }
    // Noted before the system answers, so an open the system refuses is listed too, while an
    // injected failure is not.
    accesses_.push_back(access);
    const FileHandle file = OperatingSystemCalls().OpenExisting(path, access);
    if (file != NoFileHandle) {
        open_.insert(file);
    }
    return file;
}

FileHandle RecordingCalls::OpenForWriting(FileHandle file, const char* path) {
    if (Intercept(Step::OpenForWriting)) {
        return NoFileHandle;
    }
    if (meanwhile && ++opens_ == beforeOpen) {
        meanwhile();
    }
    const FileHandle again = OperatingSystemCalls().OpenForWriting(file, path);
    // The new handle is tracked beside `file`, which stays in the set until it is closed itself.
    if (again != NoFileHandle) {
        open_.insert(again);
    }
    return again;
}

bool RecordingCalls::Status(FileHandle file, FileStatus& status) {
    if (Intercept(Step::Status)) {
        return false;
    }
    return OperatingSystemCalls().Status(file, status);
}

std::int64_t RecordingCalls::Read(FileHandle file, std::span<std::byte> into) {
    if (Intercept(Step::Read)) {
        return -1;
    }
    if (IsShortTransfer()) {
        return 0;  // end of file
    }
    // The cap shortens only the request: a 10-byte buffer with readChunk 4 gets at most 4 bytes,
    // and the caller has to ask again for the rest.
    const std::int64_t got =
        OperatingSystemCalls().Read(file, into.first(std::min(into.size(), readChunk)));
    // A failed read returns a negative number, which must not be turned into a huge unsigned
    // count.
    bytesRead_ += got > 0 ? static_cast<std::size_t>(got) : 0;
    return got;
}

std::int64_t RecordingCalls::ReadAt(FileHandle file, std::span<std::byte> into,
                                    std::int64_t offset) {
    if (Intercept(Step::ReadAt)) {
        return -1;
    }
    if (IsShortTransfer()) {
        return 0;
    }
    const std::int64_t got =
        OperatingSystemCalls().ReadAt(file, into.first(std::min(into.size(), readChunk)), offset);
    bytesRead_ += got > 0 ? static_cast<std::size_t>(got) : 0;
    return got;
}

std::int64_t RecordingCalls::WriteAt(FileHandle file, std::span<const std::byte> from,
                                     std::int64_t offset) {
    if (Intercept(Step::WriteAt)) {
        return -1;
    }
    if (IsShortTransfer()) {
        if (fault_->nothing) {
            return 0;
        }
        // The half is really written, so file and return value agree: of 7 bytes 3 are stored, and
        // of a single byte none.
        from = from.first(from.size() / 2);
    }
    return OperatingSystemCalls().WriteAt(file, from, offset);
}

bool RecordingCalls::Flush(FileHandle file) {
    if (Intercept(Step::Flush)) {
        return false;
    }
    return OperatingSystemCalls().Flush(file);
}

LockResult RecordingCalls::TryLock(FileHandle file, LockKind kind) {
    if (Intercept(Step::Lock)) {
        return LockResult::Failed;
    }
    // Each try that gets past the check costs time, busy or not. With busyTries 2 the first two
    // answer Busy and the third asks the system for the lock.
    clock_ += eachTry;
    if (busyTries > 0) {
        --busyTries;
        return LockResult::Busy;
    }
    return OperatingSystemCalls().TryLock(file, kind);
}

// Does not sleep; it only moves the clock that Now() reads, so a long wait for the lock takes a
// test no real time.
void RecordingCalls::Pause(std::chrono::milliseconds time) {
    paused += time;
    clock_ += time;
}

std::chrono::steady_clock::time_point RecordingCalls::Now() {
    return std::chrono::steady_clock::time_point{} + clock_;
}

bool RecordingCalls::StatusOfPath(const char* path, FileStatus& status) {
    if (Intercept(Step::PathStatus)) {
        return false;
    }
    return OperatingSystemCalls().StatusOfPath(path, status);
}

FileHandle RecordingCalls::CreateNew(const char* path) {
    if (Intercept(Step::Create)) {
        return NoFileHandle;
    }
    const FileHandle file = OperatingSystemCalls().CreateNew(path);
    if (file != NoFileHandle) {
        open_.insert(file);
    }
    return file;
}

bool RecordingCalls::CopyPermissions(FileHandle from, FileHandle to) {
    if (Intercept(Step::Permissions)) {
        return false;
    }
    return OperatingSystemCalls().CopyPermissions(from, to);
}

bool RecordingCalls::RenameNoReplace(const char* from, const char* to) {
    if (Intercept(Step::Rename)) {
        return false;
    }
    return OperatingSystemCalls().RenameNoReplace(from, to);
}

bool RecordingCalls::Remove(const char* path) {
    // An injected failure leaves the file in place, as the real removal is then skipped.
    const bool fails = Intercept(Step::Remove).has_value();
    return !fails && OperatingSystemCalls().Remove(path);
}

FileHandle RecordingCalls::CreateUnnamed() {
    if (Intercept(Step::CreateUnnamed)) {
        return NoFileHandle;
    }
    const FileHandle created = OperatingSystemCalls().CreateUnnamed();
    if (created != NoFileHandle) {
        open_.insert(created);
    }
    return created;
}

bool RecordingCalls::LinkNoReplace(FileHandle file, const char* to) {
    // The short circuit keeps an injected failure from reaching the system; the three methods
    // below work the same way.
    return !Intercept(Step::Link) && OperatingSystemCalls().LinkNoReplace(file, to);
}

bool RecordingCalls::FlushDirectory() {
    return !Intercept(Step::FlushDirectory) && OperatingSystemCalls().FlushDirectory();
}

bool RecordingCalls::MayWrite(const char* path) {
    return !Intercept(Step::MayWrite) && OperatingSystemCalls().MayWrite(path);
}

bool RecordingCalls::MayCreateHere() {
    return !Intercept(Step::MayCreate) && OperatingSystemCalls().MayCreateHere();
}

bool RecordingCalls::Close(FileHandle file) {
    // An injected close failure still releases the handle, as the systems do.
    const bool fails = Intercept(Step::Close).has_value();
    // Forgotten whatever the system answers, so the set holds only handles for which no close was
    // tried.
    open_.erase(file);
    const bool closed = OperatingSystemCalls().Close(file);
    return closed && !fails;
}

int RecordingCalls::LastError() {
    // An injected error hides the system's own, which may be left over from some unrelated call.
    return injected_ ? *injected_ : OperatingSystemCalls().LastError();
}

// An injected error other than the interruption is never taken for one, even if its number equals
// EINTR; only real errors are passed to the system layer to judge.
bool RecordingCalls::Interrupted(int error) {
    // Told apart by a flag, not by the number: Windows' error 4 is no EINTR.
    return interruptedNow_ || (!injected_ && OperatingSystemCalls().Interrupted(error));
}

// Turns success and failure into text that a test can compare in one expectation. An IoFailure
// with code 5 and text "x" gives "5 x"; other standard exceptions give their text without a
// number.
std::string Outcome(const std::function<void()>& patch) {
    try {
        patch();
        return "ok";
    } catch (const IoFailure& failure) {
        return std::to_string(failure.code()) + " " + failure.what();
    } catch (const std::exception& failure) {
        return failure.what();
    }
}

}  // namespace kelvra::testing
