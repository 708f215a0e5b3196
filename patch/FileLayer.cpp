// The file steps of an operation, on whichever system's calls: each checked
// as it returns.
#include "FileLayer.h"

namespace kelvra {
namespace {

// Asks again while a call failed only because a signal came; `ok` tells a
// result from a failure.
template <typename Call, typename Ok>
auto Retried(SystemCalls& calls, Call call, Ok ok) {
    for (;;) {
        auto result = call();
        if (ok(result) || !calls.Interrupted(calls.LastError())) {
            return result;
        }
    }
}

}  // namespace

GameFile::GameFile(SystemCalls& calls, const char* path, Access access)
    : calls_(calls),
      handle_(Retried(
          calls, [&] { return calls.OpenExisting(path, access); },
          [](FileHandle handle) { return handle != NoFileHandle; })) {
    if (handle_ == NoFileHandle) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

GameFile::~GameFile() {
    // Only reached with the file still open when a step failed; that failure
    // is the one to report, so this close is not checked.
    if (handle_ != NoFileHandle) {
        calls_.Close(handle_);
    }
}

FileStatus GameFile::Status() {
    FileStatus status;
    if (!Retried(
            calls_, [&] { return calls_.Status(handle_, status); }, [](bool ok) { return ok; })) {
        throw FailureFromSystemError(calls_.LastError());
    }
    return status;
}

void GameFile::ReadExactly(std::span<std::byte> into) {
    // A read may deliver fewer bytes than asked without an error.
    while (!into.empty()) {
        const std::int64_t got = Retried(
            calls_, [&] { return calls_.Read(handle_, into); },
            [](std::int64_t count) { return count >= 0; });
        if (got < 0) {
            throw FailureFromSystemError(calls_.LastError());
        }
        if (got == 0) {
            throw IoFailure(IoFailure::ShortReadCode, "Read beyond end of file");
        }
        into = into.subspan(static_cast<std::size_t>(got));
    }
}

void GameFile::ReadExactlyAt(std::span<std::byte> into, std::int64_t offset) {
    while (!into.empty()) {
        const std::int64_t got = Retried(
            calls_, [&] { return calls_.ReadAt(handle_, into, offset); },
            [](std::int64_t count) { return count >= 0; });
        if (got < 0) {
            throw FailureFromSystemError(calls_.LastError());
        }
        if (got == 0) {
            throw IoFailure(IoFailure::ShortReadCode, "Read beyond end of file");
        }
        into = into.subspan(static_cast<std::size_t>(got));
        offset += got;
    }
}

void GameFile::WriteAt(std::span<const std::byte> from, std::int64_t offset) {
    const std::int64_t put = Retried(
        calls_, [&] { return calls_.WriteAt(handle_, from, offset); },
        [](std::int64_t count) { return count >= 0; });
    if (put < 0) {
        throw FailureFromSystemError(calls_.LastError());
    }
    if (static_cast<std::size_t>(put) != from.size()) {
        throw IoFailure(IoFailure::ShortWriteCode, "Disk full");
    }
}

void GameFile::Flush() {
    if (!Retried(
            calls_, [&] { return calls_.Flush(handle_); }, [](bool ok) { return ok; })) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

void GameFile::Close() {
    // The handle is gone after a close whatever it returns, so it is never
    // closed a second time, not even by the destructor.
    const FileHandle handle = handle_;
    handle_ = NoFileHandle;
    if (!calls_.Close(handle)) {
        throw FailureFromSystemError(calls_.LastError());
    }
}

}  // namespace kelvra
