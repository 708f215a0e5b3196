// The file layer: the only code that opens, reads, writes or locks the
// game file and its backup (the other files a command uses are in
// SideFiles.h).
//
// Every call goes through one SystemCalls object, so that a test can put a
// failing one in its place and make any single step fail.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "IoFailure.h"

namespace kelvra {

// A file handle of the system's own kind, as an integer: a POSIX
// descriptor, or a Windows HANDLE.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NoFileHandle = -1;

// On Windows every open shares the file with reading, writing, renaming and
// deleting: a handle this tool holds keeps no other program from replacing
// the file (which the checks before and after the writes tell).
enum class Access { ReadWrite, ReadOnly };

constexpr bool Writes(Access access) {
    return access != Access::ReadOnly;
}

// What one try of the tool's own lock found.
enum class LockResult { Taken, Busy, Failed };

// A change takes the tool's lock alone; readers share it, so that they
// never wait for each other, only for a change.
enum class LockKind { Exclusive, Shared };

// Which file an open handle is: a device and inode, or a volume serial and
// file index; the same file has the same identity through every handle.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    std::int64_t length = 0;
    FileIdentity identity;
    // A plain file on disk: not a directory, a pipe, a device or a socket.
    bool regular = false;
};

// The raw calls of one operating system. A failing call returns
// NoFileHandle, -1 or false, and LastError() then gives the system's error
// number for it (errno, or GetLastError() on Windows).
class SystemCalls {
  public:
    virtual ~SystemCalls() = default;

    // Opens an existing file, never creating it, shared: other processes may
    // read and write it meanwhile. Never waits for a writer or a device (a
    // pipe opens at once). Opening a regular file marked read-only for
    // writing fails (EACCES, ERROR_ACCESS_DENIED) for every user, also where
    // the system would let root or an administrator write it.
    virtual FileHandle OpenExisting(const char* path, Access access) = 0;
    // The file `file` is open on, opened once more for reading and writing
    // as OpenExisting does: through the handle itself where the system can
    // (Linux's /proc/self/fd, Windows' ReOpenFile), so that no other file
    // put under the name meanwhile is reached; else by `path`, and the
    // caller checks that it is the same file.
    virtual FileHandle OpenForWriting(FileHandle file, const char* path) = 0;
    // The open file's length, identity and kind; false on failure.
    virtual bool Status(FileHandle file, FileStatus& status) = 0;
    // Bytes read from the current position (0 at the end), or -1; may read
    // fewer than asked.
    virtual std::int64_t Read(FileHandle file, std::span<std::byte> into) = 0;
    // Bytes read at `offset` (0 at the end), or -1; may read fewer than asked.
    virtual std::int64_t ReadAt(FileHandle file, std::span<std::byte> into,
                                std::int64_t offset) = 0;
    // Bytes written at `offset`, or -1; may write fewer than asked.
    virtual std::int64_t WriteAt(FileHandle file, std::span<const std::byte> from,
                                 std::int64_t offset) = 0;
    // Makes what the system holds of the file durable; also through a
    // handle open for reading alone.
    virtual bool Flush(FileHandle file) = 0;
    // Tries once, without waiting, to take this tool's own lock on the open
    // file, of `kind` (a change's alone, a reader's shared): Busy when
    // another run holds it so that it cannot be had. Only runs of this tool
    // ask for it; it keeps no other program from reading or writing any
    // byte of the file. Closing the handle releases it.
    virtual LockResult TryLock(FileHandle file, LockKind kind) = 0;
    // Waits `time` between two tries of the lock.
    virtual void Pause(std::chrono::milliseconds time) = 0;
    // A steady clock's time, which measures how long the lock was waited
    // for: the tries and the pauses take longer than asked on a busy
    // machine.
    virtual std::chrono::steady_clock::time_point Now() = 0;
    // What the file `path` names now is, following links; false on
    // failure.
    virtual bool StatusOfPath(const char* path, FileStatus& status) = 0;
    // Creates the file `path`, which must not exist yet, open for writing,
    // readable only by its owner until CopyPermissions.
    virtual FileHandle CreateNew(const char* path) = 0;
    // Gives the file `to` the owner and group of the file `from` where the
    // user may set them, and its permissions; false when the permissions
    // cannot be set.
    virtual bool CopyPermissions(FileHandle from, FileHandle to) = 0;
    // Gives the file `from` the name `to`, in the same directory, only if
    // nothing has that name yet: never replaces what stands there (the
    // error then is the system's "file exists").
    virtual bool RenameNoReplace(const char* from, const char* to) = 0;
    // Creates a file without a name in the current directory, open for
    // writing, readable only by its owner until CopyPermissions: nothing of
    // it stays if the process ends before LinkNoReplace. Where the system
    // or the file system has no such files, NoFileHandle with an error
    // whose problem is PathProblem::Unsupported (Problems.h).
    virtual FileHandle CreateUnnamed() = 0;
    // Gives the unnamed file `file` the name `to`, only if nothing has that
    // name yet (the error then is the system's "file exists").
    virtual bool LinkNoReplace(FileHandle file, const char* to) = 0;
    // Makes the names just given in the current directory durable (the
    // directory flushed); false on failure. Windows' file systems keep a
    // new name with their journal: nothing to do there.
    virtual bool FlushDirectory() = 0;
    virtual bool Remove(const char* path) = 0;
    // Whether this process may open the existing file `path` for writing,
    // as the system answers without it being opened so (a regular file
    // without a write permission bit: not for root either, as
    // OpenExisting); false with the error such an open would meet. On
    // Windows, whose answer is its access lists', an open for writing and
    // its close.
    virtual bool MayWrite(const char* path) = 0;
    // Whether this process may create a file in the current directory, as
    // the system answers without creating one; false with the error that a
    // creation would meet. Where the system cannot answer (Windows, whose
    // folders grant it by their access lists), true.
    virtual bool MayCreateHere() = 0;
    // Releases the handle whatever it returns: never to be called twice.
    virtual bool Close(FileHandle file) = 0;
    virtual int LastError() = 0;
    // Whether a call failed only because a signal came (EINTR), and is to
    // be asked again; never on Windows.
    virtual bool Interrupted(int error) = 0;
};

// Asks `call` again while it failed only because a signal came; `ok` tells
// a result from a failure.
template <typename Call, typename Ok>
auto Retried(SystemCalls& calls, Call call, Ok ok) {
    for (;;) {
        auto result = call();
        if (ok(result) || !calls.Interrupted(calls.LastError())) {
            return result;
        }
    }
}

// The real calls of the operating system this is built for.
SystemCalls& OperatingSystemCalls() noexcept;

// An existing file, opened with the access asked for, closed exactly once.
// Each step is checked as it returns and throws IoFailure on failure.
class CheckedFile {
  public:
    CheckedFile(SystemCalls& calls, const char* path, Access access = Access::ReadWrite);
    // Takes over an open handle.
    CheckedFile(SystemCalls& calls, FileHandle handle) noexcept : calls_(calls), handle_(handle) {}
    ~CheckedFile();

    CheckedFile(const CheckedFile&) = delete;
    CheckedFile& operator=(const CheckedFile&) = delete;

    FileStatus Status();
    // Fills `into` from the file's current position, or from `offset`; an
    // end of file before it is full is a short read.
    void ReadExactly(std::span<std::byte> into);
    void ReadExactlyAt(std::span<std::byte> into, std::int64_t offset);
    // Writes all of `from` at `offset` in one call; storing fewer bytes is a
    // short write.
    void WriteAt(std::span<const std::byte> from, std::int64_t offset);
    // Makes the written bytes durable, so that a success reported afterwards
    // means the data is on disk.
    void Flush();
    // Checked close; errors of earlier writes may surface only here.
    void Close();
    // Takes the tool's own lock (SystemCalls::TryLock), trying for at most
    // `wait`; false when another run held it all that time. Throws
    // IoFailure when the system refuses the lock. `beforeWaiting` is called
    // once, when the lock is held and the wait begins.
    bool Lock(std::chrono::milliseconds wait, LockKind kind = LockKind::Exclusive,
              const std::function<void()>& beforeWaiting = {});

    FileHandle handle() const noexcept { return handle_; }

  private:
    SystemCalls& calls_;
    FileHandle handle_;
};

}  // namespace kelvra
