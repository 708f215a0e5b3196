// The file steps of an operation, on whichever system's calls: each checked
// as it returns.
#include "FileLayer.h"

#include <algorithm>

namespace kelvra {

CheckedFile::CheckedFile(SystemCalls& calls, const char* path, Access access)
    : calls_(calls),
      handle_(Retried(
          calls, [&] { return calls.OpenExisting(path, access); },
          [](FileHandle handle) { return handle != NoFileHandle; })) {
    if (handle_ == NoFileHandle) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

CheckedFile::~CheckedFile() {
    // Only reached with the file still open when a step failed; that failure
    // is the one to report, so this close is not checked.
    if (handle_ != NoFileHandle) {
        calls_.Close(handle_);
    }
}

FileStatus CheckedFile::Status() {
    FileStatus status;
    if (!Retried(
            calls_, [&] { return calls_.Status(handle_, status); }, [](bool ok) { return ok; })) {
        throw FailureFromSystemError(calls_.LastError());
    }
    return status;
}

namespace {

// Fills `into` by calls of `read`, which may deliver fewer bytes than asked
// without an error; an end of file before it is full is a short read.
template <typename Read>
void Fill(SystemCalls& calls, std::span<std::byte> into, Read read) {
    for (std::int64_t done = 0; !into.empty();) {
        const std::int64_t got = Retried(
            calls, [&] { return read(into, done); }, [](std::int64_t count) { return count >= 0; });
        if (got < 0) {
            throw FailureFromSystemError(calls.LastError());
        }
        if (got == 0) {
            throw IoFailure(IoFailure::ShortReadCode, PathProblem::ShortRead);
        }
        into = into.subspan(static_cast<std::size_t>(got));
        done += got;
    }
}

}  // namespace

void CheckedFile::ReadExactly(std::span<std::byte> into) {
    Fill(calls_, into,
         [this](std::span<std::byte> rest, std::int64_t) { return calls_.Read(handle_, rest); });
}

void CheckedFile::ReadExactlyAt(std::span<std::byte> into, std::int64_t offset) {
    Fill(calls_, into, [this, offset](std::span<std::byte> rest, std::int64_t done) {
        return calls_.ReadAt(handle_, rest, offset + done);
    });
}

void CheckedFile::WriteAt(std::span<const std::byte> from, std::int64_t offset) {
    const std::int64_t put = Retried(
        calls_, [&] { return calls_.WriteAt(handle_, from, offset); },
        [](std::int64_t count) { return count >= 0; });
    if (put < 0) {
        throw FailureFromSystemError(calls_.LastError());
    }
    if (static_cast<std::size_t>(put) != from.size()) {
        throw ShortWrite(static_cast<std::size_t>(put));
    }
}

void CheckedFile::Flush() {
    const auto flush = [&] { return calls_.Flush(handle_); };
    if (!Retried(calls_, flush, [](bool ok) { return ok; })) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

bool CheckedFile::Lock(std::chrono::milliseconds wait, LockKind kind,
                       const std::function<void()>& beforeWaiting) {
    constexpr std::chrono::milliseconds Between{50};
    const auto until = calls_.Now() + wait;
    for (bool first = true;; first = false) {
        const LockResult result = Retried(
            calls_, [&] { return calls_.TryLock(handle_, kind); },
            [](LockResult tried) { return tried != LockResult::Failed; });
        if (result == LockResult::Taken) {
            return true;
        }
        if (result == LockResult::Failed) {
            throw FailureFromSystemError(calls_.LastError());
        }
        const auto now = calls_.Now();
        if (now >= until) {
            return false;
        }
        if (first && beforeWaiting) {
            beforeWaiting();
        }
        calls_.Pause(std::min(Between, std::chrono::ceil<std::chrono::milliseconds>(until - now)));
    }
}

void CheckedFile::Close() {
    // The handle is gone after a close whatever it returns, so it is never
    // closed a second time, not even by the destructor.
    const FileHandle handle = handle_;
    handle_ = NoFileHandle;
    if (!calls_.Close(handle)) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

}  // namespace kelvra
