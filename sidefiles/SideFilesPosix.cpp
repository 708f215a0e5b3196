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

// Keeps the errno value beside the problem, so PathFailure can word the system's own reason. Pass
// errno straight from the failed call, before another call can overwrite it.
[[noreturn]] void FailWith(int error) {
    throw PathFailure(ProblemOfSystemError(error), error);
}

// A descriptor closed when it goes out of scope, unchecked: only what was
// read from it counts.
class Descriptor {
  public:
    // `owned` is false for a descriptor that must outlive this object, as standard input does in
    // ReadTextSource.
    explicit Descriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
    ~Descriptor() {
        if (owned_ && fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const noexcept { return fd_; }
    // The descriptor, to be closed by the caller, checked.
    int release() noexcept {
        // Ownership goes first: otherwise the destructor would close the number again, when it may
        // already belong to another file.
        owned_ = false;
        return fd_;
    }

  private:
    int fd_;
    bool owned_;
};

}  // namespace

bool NameInCurrentDirectory(const std::string& name) noexcept {
    struct stat status = {};
    // lstat does not follow links, so a link with no target still counts as an entry. A failure of
    // any kind reads as no entry.
    return ::lstat(name.c_str(), &status) == 0;
}

std::string PathInDirectory(const std::string& directory, std::string_view name) {
    std::string path = directory;
    // Keeps the separator single: "/jogo" and "a.txt" give "/jogo/a.txt", and "/" gives "/a.txt".
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name;
    return path;
}

std::optional<PathProblem> DirectoryProblem(const std::string& directory) {
    if (directory.empty()) {
        return PathProblem::Empty;
    }
    struct stat status = {};
    // stat follows links, so a link that leads to a directory passes as one.
    if (::stat(directory.c_str(), &status) != 0) {
        return ProblemOfSystemError(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return PathProblem::NotADirectory;
    }
    return std::nullopt;
}

std::string EnterDirectory(const std::string& directory) {
    // Checked first because chdir would report an empty name as a missing one, and the user would
    // get the wrong words.
    if (directory.empty()) {
        throw PathFailure(PathProblem::Empty, 0);
    }
    if (::chdir(directory.c_str()) != 0) {
        FailWith(errno);
    }
    // With a null buffer getcwd allocates one as long as the path needs, hence the release through
    // free. A failure here comes after the change of directory, which is not undone.
    const std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
    if (!here) {
        FailWith(errno);
    }
    return here.get();
}

std::string ReadTextSource(const std::string& name, std::size_t limit) {
    const bool standardInput = name == "-";
    // Only a file opened here is closed on leaving. A file really called "-" can still be read as
    // "./-".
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
            // Tested after each piece, so memory goes past the limit by one piece at most. With a
            // limit of 10000, pieces of 8192 and 1808 bytes are accepted, and one more byte is
            // refused.
            if (text.size() > limit) {
                throw PathFailure(PathProblem::TooLarge, 0);
            }
        } else if (got == 0) {
            return text;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            // Left non-blocking by whoever opened it: wait for the writer.
            pollfd ready{.fd = source.get(), .events = POLLIN, .revents = 0};
            // Sleeps with no time limit until there is something to read or the writer is gone;
            // calling read again at once would keep the processor busy. An interrupted wait simply
            // goes back to read.
            if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
                FailWith(errno);
            }
        } else if (errno != EINTR) {
            FailWith(errno);
        }
    }
}

void WriteStandardOutput(std::string_view text) {
    while (!text.empty()) {
        // write may take only part of the text, as a pipe often does, so the loop goes on from the
        // first byte not taken.
        const ssize_t put = ::write(STDOUT_FILENO, text.data(), text.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            FailWith(errno);
        }
        // Success without a byte written would loop for ever.
        if (put == 0) {
            // A write that returns 0 sets no errno, so an error number is supplied.
            FailWith(EIO);
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& keep) {
    // Opened without O_TRUNC on purpose: until the comparison below, this may be the game file,
    // and its bytes must survive. O_NOCTTY keeps a terminal named as `path` from becoming the
    // program's controlling one.
    Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.get() < 0) {
        FailWith(errno);
    }
    struct stat written = {};
    struct stat kept = {};
    if (::fstat(file.get(), &written) != 0) {
        FailWith(errno);
    }
    // Device and inode together identify a file under whatever name, so a link, a hard link or
    // another spelling of the path is caught too. A `keep` that does not exist matches nothing.
    if (::stat(keep.c_str(), &kept) == 0 && kept.st_dev == written.st_dev &&
        kept.st_ino == written.st_ino) {
        throw PathFailure(PathProblem::IsTheGameFile, 0);
    }
    // Only a regular file has old bytes to cut; ftruncate would fail on a pipe or a device such as
    // /dev/null. The offset is still 0, so writing starts at the beginning.
    if (S_ISREG(written.st_mode) && ::ftruncate(file.get(), 0) != 0) {
        FailWith(errno);
    }
    while (!bytes.empty()) {
        const ssize_t put = ::write(file.get(), bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            FailWith(put < 0 ? errno : EIO);
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    // What the file system could not keep is told at the close.
    if (::close(file.release()) != 0 && errno != EINTR) {
        // EINTR is let pass because Linux has already freed the descriptor by then, and closing it
        // again could hit another file.
        FailWith(errno);
    }
}

std::string AbsolutePath(const std::string& path) {
    // Returned as written: "." and ".." stay in it, and nothing checks that the path exists.
    if (path.starts_with('/')) {
        return path;
    }
    std::string current(PATH_MAX, '\0');
    // PATH_MAX is a first guess rather than a true limit, so the buffer doubles for as long as the
    // path does not fit.
    while (::getcwd(current.data(), current.size()) == nullptr) {
        if (errno != ERANGE) {
            FailWith(errno);
        }
        current.resize(current.size() * 2);
    }
    // Cuts the unused zeros, which would otherwise stand between the directory and the name added
    // to it.
    current.resize(std::strlen(current.c_str()));
    return PathInDirectory(current, path);
}

bool StandardOutputIsTerminal() noexcept {
    return ::isatty(STDOUT_FILENO) == 1;
}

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
        if (put <= 0) {
            // Gives up in silence: there is no other stream on which to report the failure.
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(put));
    }
}

bool StandardInputIsRedirected() noexcept {
    struct stat status = {};
    // A terminal and /dev/null are both character devices, so neither counts as redirected.
    return ::fstat(STDIN_FILENO, &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode));
}

bool AloneInItsConsole() noexcept {
    return false;
}

void WaitForAKey() noexcept {}

void TitleTheConsole(std::string_view) noexcept {}

bool StandardOutputTakesColour() noexcept {
    return ::isatty(STDOUT_FILENO) == 1;
}

void ReserveStandardDescriptors() noexcept {
    // Goes upwards because open gives the lowest free number: with 1 and 2 closed, the first open
    // lands on 1 and the next on 2.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
            // Standard input opened for writing, the outputs for reading:
            // a read or write on them fails with EBADF, as on a closed one.
            const int opened = ::open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY));
            // When open gave another number, the descriptor is moved to its place and the spare
            // one closed.
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
        }
    }
}

}  // namespace kelvra
