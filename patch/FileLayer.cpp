#include "FileLayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kelvra {
namespace {

class Posix final : public SystemCalls {
  public:
    int Open(const char* path, int flags) override { return ::open(path, flags); }
    std::int64_t Length(int fd) override {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            return -1;
        }
        return status.st_size;
    }
    ssize_t Read(int fd, std::span<std::byte> into) override {
        return ::read(fd, into.data(), into.size());
    }
    ssize_t WriteAt(int fd, std::span<const std::byte> from, std::int64_t offset) override {
        return ::pwrite(fd, from.data(), from.size(), static_cast<off_t>(offset));
    }
    int Flush(int fd) override { return ::fsync(fd); }
    int Close(int fd) override { return ::close(fd); }
};

// A signal that arrives during a call is no failure of the file: ask again.
template <typename Call>
auto RetryOnInterrupt(Call call) {
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace

SystemCalls& PosixCalls() noexcept {
    static Posix calls;
    return calls;
}

GameFile::GameFile(SystemCalls& calls, const char* path)
    : calls_(calls), fd_(RetryOnInterrupt([&] { return calls_.Open(path, O_RDWR | O_CLOEXEC); })) {
    if (fd_ < 0) {
        throw FailureFromErrno(errno);
    }
}

GameFile::~GameFile() {
    // Only reached with the file still open when a step failed; that failure
    // is the one to report, so this close is not checked.
    if (fd_ >= 0) {
        calls_.Close(fd_);
    }
}

std::int64_t GameFile::Length() {
    const std::int64_t length = RetryOnInterrupt([&] { return calls_.Length(fd_); });
    if (length < 0) {
        throw FailureFromErrno(errno);
    }
    return length;
}

void GameFile::ReadExactly(std::span<std::byte> into) {
    // read() may deliver fewer bytes than asked without an error.
    while (!into.empty()) {
        const ssize_t got = RetryOnInterrupt([&] { return calls_.Read(fd_, into); });
        if (got < 0) {
            throw FailureFromErrno(errno);
        }
        if (got == 0) {
            throw IoFailure(IoFailure::ShortReadCode, "Read beyond end of file");
        }
        into = into.subspan(static_cast<std::size_t>(got));
    }
}

void GameFile::WriteAt(std::span<const std::byte> from, std::int64_t offset) {
    const ssize_t put = RetryOnInterrupt([&] { return calls_.WriteAt(fd_, from, offset); });
    if (put < 0) {
        throw FailureFromErrno(errno);
    }
    if (static_cast<std::size_t>(put) != from.size()) {
        throw IoFailure(IoFailure::ShortWriteCode, "Disk full");
    }
}

void GameFile::Flush() {
    if (RetryOnInterrupt([&] { return calls_.Flush(fd_); }) != 0) {
        throw FailureFromErrno(errno);
    }
}

void GameFile::Close() {
    // The descriptor is gone after close() whatever it returns, so it is
    // never closed a second time, not even by the destructor.
    const int fd = fd_;
    fd_ = -1;
    if (calls_.Close(fd) != 0) {
        throw FailureFromErrno(errno);
    }
}

}  // namespace kelvra
