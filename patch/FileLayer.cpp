#include "FileLayer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>

namespace kelvra {
namespace {

class Posix final : public SystemCalls {
  public:
    int Open(const char* path, int flags) override {
        const int fd = ::open(path, flags);
        if (fd < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            return fd;
        }
        // A regular file without a single write permission bit is marked
        // read-only, and stays so for root, who may otherwise write anything
        // (as the read-only attribute does on Windows for administrators).
        struct stat status {};
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0) {
            ::close(fd);
            errno = EACCES;
            return -1;
        }
        return fd;
    }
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

// The size of a transparent huge page on x86-64 and most other systems;
// below it, a mapping gains nothing over the heap.
constexpr std::size_t HugePage = std::size_t{2} << 20;

constexpr std::size_t RoundUp(std::size_t size, std::size_t to) {
    return (size + to - 1) / to * to;
}

}  // namespace

SystemCalls& PosixCalls() noexcept {
    static Posix calls;
    return calls;
}

GameFile::GameFile(SystemCalls& calls, const char* path, Access access)
    : calls_(calls), fd_(RetryOnInterrupt([&] {
          return calls_.Open(path, (access == Access::ReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
      })) {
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

FileBuffer::FileBuffer(std::size_t size) : size_(size) {
    if (size >= HugePage) {
        // Reserve one huge page more than needed, then give back the ends
        // so that what stays starts on a huge-page boundary.
        const std::size_t wanted = RoundUp(size, HugePage);
        const std::size_t reserved = wanted + HugePage;
        void* mapping =
            ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping != MAP_FAILED) {
            const auto start = reinterpret_cast<std::uintptr_t>(mapping);
            const std::uintptr_t aligned = RoundUp(start, HugePage);
            if (aligned > start) {
                ::munmap(mapping, aligned - start);
            }
            if (const std::size_t tail = start + reserved - (aligned + wanted); tail > 0) {
                ::munmap(reinterpret_cast<void*>(aligned + wanted), tail);
            }
            data_ = reinterpret_cast<std::byte*>(aligned);
            mappedSize_ = wanted;
            // Only advice: a kernel without huge pages ignores it.
            ::madvise(data_, mappedSize_, MADV_HUGEPAGE);
            return;
        }
    }
    heap_ = std::make_unique_for_overwrite<std::byte[]>(size);
    data_ = heap_.get();
}

FileBuffer::~FileBuffer() {
    if (mappedSize_ > 0) {
        ::munmap(data_, mappedSize_);
    }
}

SpareDescriptors::SpareDescriptors() noexcept {
    fds_.fill(-1);
    Retake();
}

SpareDescriptors::~SpareDescriptors() {
    Release();
}

void SpareDescriptors::Release() noexcept {
    for (int& fd : fds_) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void SpareDescriptors::Retake() noexcept {
    for (int& fd : fds_) {
        if (fd < 0) {
            fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        }
    }
}

std::size_t SpareDescriptors::held() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(fds_.begin(), fds_.end(), [](int fd) { return fd >= 0; }));
}

}  // namespace kelvra
