// The file layer over POSIX calls.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <thread>

#include "FileLayer.h"

namespace kelvra {
namespace {

int Descriptor(FileHandle file) {
    return static_cast<int>(file);
}

FileStatus StatusOf(const struct stat& got) {
    return {.length = got.st_size,
            .identity = {static_cast<std::uint64_t>(got.st_dev),
                         static_cast<std::uint64_t>(got.st_ino)},
            .regular = S_ISREG(got.st_mode)};
}

class Posix final : public SystemCalls {
  public:
    FileHandle OpenExisting(const char* path, Access access) override {
        // O_NONBLOCK: a pipe or a device by that name must not hold the open
        // up; it changes nothing for a regular file.
        const int flags = (Writes(access) ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
        const int fd = ::open(path, flags);
        if (fd < 0) {
            return NoFileHandle;
        }
        // A regular file without a single write permission bit is marked
        // read-only, and stays so for root, who may otherwise write anything
        // (as the read-only attribute does on Windows for administrators).
        struct stat status = {};
        if (Writes(access) && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
            (status.st_mode & 0222) == 0) {
            ::close(fd);
            errno = EACCES;
            return NoFileHandle;
        }
        return fd;
    }
    FileHandle OpenForWriting(FileHandle file, const char* path) override {
        // The descriptor's own file, whatever the name leads to now. Where
        // /proc is not mounted (a bare chroot), the name.
        const std::string self = "/proc/self/fd/" + std::to_string(Descriptor(file));
        const FileHandle again = OpenExisting(self.c_str(), Access::ReadWrite);
        return again == NoFileHandle && errno == ENOENT ? OpenExisting(path, Access::ReadWrite)
                                                        : again;
    }
    bool Status(FileHandle file, FileStatus& status) override {
        struct stat got = {};
        if (::fstat(Descriptor(file), &got) != 0) {
            return false;
        }
        status = StatusOf(got);
        return true;
    }
    std::int64_t Read(FileHandle file, std::span<std::byte> into) override {
        return ::read(Descriptor(file), into.data(), into.size());
    }
    std::int64_t ReadAt(FileHandle file, std::span<std::byte> into, std::int64_t offset) override {
        return ::pread(Descriptor(file), into.data(), into.size(), static_cast<off_t>(offset));
    }
    std::int64_t WriteAt(FileHandle file, std::span<const std::byte> from,
                         std::int64_t offset) override {
        return ::pwrite(Descriptor(file), from.data(), from.size(), static_cast<off_t>(offset));
    }
    bool Flush(FileHandle file) override { return ::fsync(Descriptor(file)) == 0; }
    LockResult TryLock(FileHandle file, LockKind kind) override {
        // flock, not fcntl: its lock belongs to this open file alone, so
        // closing the other descriptors of the same file keeps it.
        if (::flock(Descriptor(file), (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) ==
            0) {
            return LockResult::Taken;
        }
        return errno == EWOULDBLOCK ? LockResult::Busy : LockResult::Failed;
    }
    void Pause(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }
    std::chrono::steady_clock::time_point Now() override {
        return std::chrono::steady_clock::now();
    }
    bool StatusOfPath(const char* path, FileStatus& status) override {
        struct stat got = {};
        if (::stat(path, &got) != 0) {
            return false;
        }
        status = StatusOf(got);
        return true;
    }
    FileHandle CreateNew(const char* path) override {
        const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        return fd < 0 ? NoFileHandle : fd;
    }
    bool CopyPermissions(FileHandle from, FileHandle to) override {
        struct stat original = {};
        if (::fstat(Descriptor(from), &original) != 0) {
            return false;
        }
        // Another user's owner only root may give, a group only one of the
        // user's own; whatever cannot be given stays the user's.
        if (::fchown(Descriptor(to), original.st_uid, original.st_gid) != 0 &&
            ::fchown(Descriptor(to), static_cast<uid_t>(-1), original.st_gid) != 0) {
            // Neither could be given: the copy stays the user's own, as
            // cp --preserve leaves it.
        }
        // After the owner: a change of owner clears the set-id bits.
        return ::fchmod(Descriptor(to), original.st_mode & 07777) == 0;
    }
    FileHandle CreateUnnamed() override {
        const int fd = ::open(".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0 && (errno == EISDIR || errno == EINVAL || errno == EOPNOTSUPP)) {
            // A kernel or a file system without unnamed files says one of
            // these.
            errno = EOPNOTSUPP;
        }
        return fd < 0 ? NoFileHandle : fd;
    }
    bool LinkNoReplace(FileHandle file, const char* to) override {
        // The descriptor's own name in /proc: linking it needs no privilege
        // (AT_EMPTY_PATH would).
        const std::string self = "/proc/self/fd/" + std::to_string(Descriptor(file));
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW) != 0) {
            return false;
        }
        return true;
    }
    bool RenameNoReplace(const char* from, const char* to) override {
        if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) != 0) {
            // A file system that cannot rename so: a second name, which
            // fails as well when the name is taken, then the first one gone.
            if (errno != EINVAL && errno != ENOSYS) {
                return false;
            }
            if (::link(from, to) != 0) {
                return false;
            }
            ::unlink(from);
        }
        return true;
    }
    // A new name made durable, as the copy's bytes are.
    bool FlushDirectory() override {
        const int directory = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (directory < 0) {
            return false;
        }
        const bool flushed = ::fsync(directory) == 0;
        const int error = errno;
        ::close(directory);
        errno = error;
        return flushed;
    }
    bool Remove(const char* path) override { return ::unlink(path) == 0; }
    // The effective user's rights, as an open would check them (a
    // read-only file system answers EROFS), and the read-only mark
    // OpenExisting keeps for root too.
    bool MayWrite(const char* path) override {
        struct stat status = {};
        if (::stat(path, &status) != 0) {
            return false;
        }
        if (S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0) {
            errno = EACCES;
            return false;
        }
        return ::faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
    }
    // The effective user's rights, as a creation would check them; a
    // read-only file system answers EROFS.
    bool MayCreateHere() override {
        return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0;
    }
    // Never retried: Linux releases the descriptor even when close fails.
    bool Close(FileHandle file) override { return ::close(Descriptor(file)) == 0; }
    int LastError() override { return errno; }
    bool Interrupted(int error) override { return error == EINTR; }
};

}  // namespace

SystemCalls& OperatingSystemCalls() noexcept {
    static Posix calls;
    return calls;
}

PathProblem ProblemOfSystemError(int error) noexcept {
    switch (error) {
        case ENOENT:
            return PathProblem::Missing;
        case ENOTDIR:
            return PathProblem::NotADirectory;
        case EISDIR:
            return PathProblem::IsADirectory;
        case ENAMETOOLONG:
            return PathProblem::NameTooLong;
        case EINVAL:
            return PathProblem::InvalidName;
        case EMFILE:
        case ENFILE:
            return PathProblem::TooManyOpen;
        case EACCES:
        case EPERM:
            return PathProblem::Denied;
        case EBADF:
            return PathProblem::NotOpen;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return PathProblem::Full;
        case ELOOP:
            return PathProblem::Loop;
        case ENOMEM:
            return PathProblem::NoMemory;
        case EBUSY:
        case ETXTBSY:
        case EWOULDBLOCK:
            return PathProblem::InUse;
        case EIO:
        case ESTALE:
        case ENXIO:
            return PathProblem::DeviceError;
        case EROFS:
            return PathProblem::ReadOnlySystem;
        case EEXIST:
            return PathProblem::Exists;
        case EOPNOTSUPP:
            return PathProblem::Unsupported;
        case EPIPE:
            return PathProblem::ReaderGone;
        case ENOLCK:
            return PathProblem::NoLocks;
        case EXDEV:
            return PathProblem::CrossDevice;
        default:
            return PathProblem::Other;
    }
}

}  // namespace kelvra
