// The side files over POSIX calls.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FileLayer.h"
#include "SideFiles.h"

namespace kelvra {
namespace {

// Numbers not listed become Other; PathFailure carries the number along, so it is not lost.
PathProblem ProblemOf(int error) {
    switch (error) {
        case ENOENT:
            return PathProblem::Missing;
        case ENOTDIR:
            return PathProblem::NotADirectory;
        case EISDIR:
            return PathProblem::IsADirectory;
        case ENAMETOOLONG:
            return PathProblem::NameTooLong;
        case EACCES:
        case EPERM:
            return PathProblem::Denied;
        case EBADF:
            return PathProblem::NotOpen;
        case ENOSPC:
        case EDQUOT:
            return PathProblem::Full;
        default:
            return PathProblem::Other;
    }
}

// Takes the number by value, so calls made while the exception is built or the stack unwinds
// cannot change what is reported.
[[noreturn]] void FailWith(int error) {
    throw PathFailure(ProblemOf(error), error);
}

// A descriptor closed when it goes out of scope, unchecked: only what was
// read from it counts.
class Descriptor {
  public:
    // With `owned` false the descriptor is only borrowed: standard input stays open after
    // ReadTextSource.
    explicit Descriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
    ~Descriptor() {
        if (owned_ && fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, and by then the number might belong to another
    // file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const noexcept { return fd_; }
    // The descriptor, to be closed by the caller, checked.
    int release() noexcept {
        // Ownership goes before the caller closes, so the destructor does not close the number
        // again, even when that close fails.
        owned_ = false;
        return fd_;
    }

  private:
    int fd_;
    bool owned_;
};

// The part before the last slash: "a/b" gives "a", "b" gives ".", and "/b" gives "/", where the
// slash itself must be kept.
std::string Directory(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? std::string(".")
                            : std::string(path, slash == path ? 1 : slash - path);
}

}  // namespace

// An error of 0 marks a problem found here rather than reported by the system, such as an empty
// name, so there is no system text to ask for.
PathFailure::PathFailure(PathProblem problem, int error)
    : std::runtime_error(error != 0 ? std::strerror(error) : "path unusable"),
      problem_(problem),
      error_(error) {}

// Adds a slash only where one is missing: "a" and "b" give "a/b", "/" and "b" give "/b". The
// directory must not be empty, or the result would lie in the root.
std::string PathInDirectory(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name;
    return path;
}

// Changes the working directory of the whole process, so relative names used afterwards start from
// there. Returns the absolute path.
std::string EnterDirectory(const std::string& directory) {
    if (directory.empty()) {
        throw PathFailure(PathProblem::Empty, 0);
    }
    if (::chdir(directory.c_str()) != 0) {
        FailWith(errno);
    }
    // Given a null buffer, getcwd allocates one of the size needed, which must go back through
    // free. If it fails, the directory has already been changed.
    const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    if (!here) {
        FailWith(errno);
    }
    return here.get();
}

std::string ReadTextSource(const std::string& name, std::size_t limit) {
    const bool standardInput = name == "-";
    const Descriptor source(
        standardInput ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC), !standardInput);
    if (source.get() < 0) {
        FailWith(errno);
    }
    std::string text;
    char piece[8192];
    for (;;) {
        const ssize_t got = ::read(source.get(), piece, sizeof piece);
        if (got > 0) {
            text.append(piece, static_cast<std::size_t>(got));
            // Checked after each piece, so memory use passes the limit by one piece at most. A
            // text of exactly `limit` bytes is accepted.
            if (text.size() > limit) {
                throw PathFailure(PathProblem::TooLarge, 0);
            }
        } else if (got == 0) {
            return text;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Left non-blocking by whoever opened it: wait for the writer.
            pollfd ready{.fd = source.get(), .events = POLLIN, .revents = 0};
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                FailWith(errno);
            }
        } else if (errno != EINTR) {
            FailWith(errno);
        }
    }
}

// Writes the copy under a temporary name beside the backup and renames it only once it is
// complete. Both names lie in one directory, so the rename replaces an older backup in one step,
// and a failure before it leaves that backup as it was.
void CopyToBackup(const char* from, const char* to) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here.
    const Descriptor source(::open(from, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (source.get() < 0 || ::fstat(source.get(), &status) != 0) {
        throw FailureFromSystemError(errno);
    }
    std::string temporary = Directory(to) + "/.kelvra-backup-XXXXXX";
    // mkostemp writes the name it chose over the X's, so `temporary` holds the real name from here
    // on.
    Descriptor target(::mkostemp(temporary.data(), O_CLOEXEC));
    if (target.get() < 0) {
        throw FailureFromSystemError(errno);
    }
    // Removes the temporary file unless it became the backup.
    struct Unlink {
        const std::string& path;
        bool keep = false;
        ~Unlink() {
            if (!keep) {
                ::unlink(path.c_str());
            }
        }
    } cleanUp{temporary};
    char piece[65536];
    for (;;) {
        const ssize_t got = ::read(source.get(), piece, sizeof piece);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FailureFromSystemError(errno);
        }
        // A write may take only part of the piece: of 65536 bytes with 40000 stored, the next call
        // writes the remaining 25536.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(target.get(), piece + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw FailureFromSystemError(errno);
            }
            done += put;
        }
    }
    // The mask drops the file type bits: 0100644 becomes 0644. The fsync must come before the
    // rename, or a crash could leave the backup's name on incomplete data.
    if (::fchmod(target.get(), status.st_mode & 07777) != 0 || ::fsync(target.get()) != 0) {
        throw FailureFromSystemError(errno);
    }
    // Closed here rather than by the destructor, because close may report a write error, and that
    // must stop the rename.
    if (::close(target.release()) != 0) {
        throw FailureFromSystemError(errno);
    }
    if (::rename(temporary.c_str(), to) != 0) {
        throw FailureFromSystemError(errno);
    }
    cleanUp.keep = true;
    // The rename itself made durable, as the copy's bytes are.
    const Descriptor directory(::open(Directory(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The backup already has its name by now, so a failure to flush the directory is not reported.
    if (directory.get() >= 0) {
        ::fsync(directory.get());
    }
}

// Repeats until every byte is written, dropping what each call stored from the front of the view.
void WriteStandardOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWith(errno);
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

// Nothing can be written to standard output after this call.
void CloseStandardOutput() {
    // A file on a network share or a full disk reports at close what it
    // could not keep.
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR) {
        FailWith(errno);
    }
}

void WriteStandardError(std::string_view text) noexcept {
    while (!text.empty()) {
        const ssize_t put = ::write(STDERR_FILENO, text.data(), text.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // A failure ends the attempt silently, as there is nowhere left to report it; stopping at
        // 0 also avoids an endless loop.
        if (put <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

bool StandardOutputTakesColour() noexcept {
    return ::isatty(STDOUT_FILENO) == 1;
}

// Must run before other files are opened. A new descriptor takes the lowest free number, so with
// output closed, a file could become number 1 and receive the text meant for output.
void ReserveStandardDescriptors() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // Standard input opened for writing, the outputs for reading:
            // a read or write on them fails with EBADF, as on a closed one.
            const int opened = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
            // Going upwards, open normally returns `fd` itself; otherwise it is moved there.
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

}  // namespace kelvra
