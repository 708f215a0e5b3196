// Helpers shared by the core's tests: a scratch working directory, whole-file
// reads, and a file layer that records and sabotages system calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FileLayer.h"

namespace kelvra::testing {

// A fresh directory (mode 0755) made the current one for the object's life.
class ScratchDirectory {
  public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

std::vector<std::byte> ReadWholeFile(const std::filesystem::path& path);
std::vector<std::byte> Bytes(std::string_view text);

enum class Step {
    Open,
    OpenForWriting,
    Status,
    Read,
    ReadAt,
    WriteAt,
    Flush,
    Close,
    Lock,
    PathStatus,
    Create,
    Permissions,
    Rename,
    Remove,
    MayCreate,
    MayWrite,
    CreateUnnamed,
    Link,
    FlushDirectory
};
std::string ToString(Step step);
void PrintTo(Step step, std::ostream* out);

// The steps of a patch around `steps`: the one open and the lock first
// (open, status, lock), the close that releases it last.
std::vector<Step> UnderTheLock(std::vector<Step> steps);

// The real system calls, recorded in order; optionally the Nth call (1-based)
// fails, either with an error number or as a short transfer (a read at end of
// file, a write that stores only the first half of its bytes).
class RecordingCalls final : public SystemCalls {
  public:
    struct Fault {
        std::size_t call;
        bool shortTransfer = false;
        int error = 0;
        // With shortTransfer, a write that stores no byte at all and
        // returns 0, as a write may.
        bool nothing = false;
    };

    explicit RecordingCalls(std::optional<Fault> fault = std::nullopt) : fault_(fault) {}

    FileHandle OpenExisting(const char* path, Access access) override;
    FileHandle OpenForWriting(FileHandle file, const char* path) override;
    bool Status(FileHandle file, FileStatus& status) override;
    std::int64_t Read(FileHandle file, std::span<std::byte> into) override;
    std::int64_t ReadAt(FileHandle file, std::span<std::byte> into, std::int64_t offset) override;
    std::int64_t WriteAt(FileHandle file, std::span<const std::byte> from,
                         std::int64_t offset) override;
    bool Flush(FileHandle file) override;
    LockResult TryLock(FileHandle file, LockKind kind) override;
    void Pause(std::chrono::milliseconds time) override;
    std::chrono::steady_clock::time_point Now() override;
    bool StatusOfPath(const char* path, FileStatus& status) override;
    FileHandle CreateNew(const char* path) override;
    bool CopyPermissions(FileHandle from, FileHandle to) override;
    bool RenameNoReplace(const char* from, const char* to) override;
    bool Remove(const char* path) override;
    bool MayWrite(const char* path) override;
    bool MayCreateHere() override;
    FileHandle CreateUnnamed() override;
    bool LinkNoReplace(FileHandle file, const char* to) override;
    bool FlushDirectory() override;
    bool Close(FileHandle file) override;
    int LastError() override;
    bool Interrupted(int error) override;

    const std::vector<Step>& steps() const { return steps_; }
    const std::set<FileHandle>& openHandles() const { return open_; }
    // The access of each OpenExisting, in order.
    const std::vector<Access>& accesses() const { return accesses_; }
    std::size_t bytesRead() const { return bytesRead_; }

    // Deliver at most this many bytes per read, as a read is allowed to.
    std::size_t readChunk = SIZE_MAX;
    // Answer the first try of every call but close as interrupted by a
    // signal (a POSIX system's EINTR).
    bool interruptFirstTry = false;
    // Runs just before the Nth open (1-based) goes to the system: another
    // program changing the file between two opens.
    std::size_t beforeOpen = 0;
    // Or just before the Nth call of any kind (1-based) goes to the system.
    std::size_t beforeCall = 0;
    std::function<void()> meanwhile;
    // Answer this many tries of the lock as busy, as when another run
    // holds it; every pause asked for adds up in `paused`. Now() is a
    // clock that only the pauses and the tries move, each try by
    // `eachTry`, as on a machine too busy to answer at once.
    std::size_t busyTries = 0;
    std::chrono::milliseconds eachTry{0};
    std::chrono::milliseconds paused{0};

  private:
    // Records `step`; the error number when this call is to fail with one.
    std::optional<int> Intercept(Step step);
    bool IsShortTransfer() const;

    std::optional<Fault> fault_;
    std::chrono::milliseconds clock_{0};
    std::vector<Access> accesses_;
    std::vector<Step> steps_;
    std::set<FileHandle> open_;
    bool interrupted_ = false;
    bool interruptedNow_ = false;
    // The error of the last call that this layer failed itself.
    std::optional<int> injected_;
    std::size_t bytesRead_ = 0;
    std::size_t opens_ = 0;
};

// What a program run as a process said and how it ended.
struct ProgramRun {
    int status = -1;  // the exit status, or -1 when it did not exit
    std::string out;
    std::string err;
    bool timedOut = false;
};

// The whole of a text file, or nothing if it cannot be read.
std::string ReadTextFile(const std::filesystem::path& path);

// The outcome of a patch as one line: "ok" or "<code> <text>".
std::string Outcome(const std::function<void()>& patch);

}  // namespace kelvra::testing
