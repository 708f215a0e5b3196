// The file layer over the Windows API.
#include <windows.h>

#include <algorithm>
#include <string>

#include "FileLayer.h"
#include "Utf.h"

namespace kelvra {
namespace {

HANDLE Handle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

// Empty when the path is no UTF-8: no file is named by it.
std::wstring PathName(const char* path) {
    return WideExactly(path).value_or(std::wstring());
}

// A position for ReadFile and WriteFile.
OVERLAPPED At(std::int64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// ERROR_DIRECTORY_NOT_SUPPORTED, which mingw-w64's headers lack: "an
// operation is not supported on a directory".
constexpr DWORD DirectoryNotSupported = 336;

// Where the tool's own lock lies: past 2^62, beyond the end of any file.
constexpr std::int64_t LockOffset = std::int64_t{1} << 62;

// Every open shares the file with the others, renaming and deleting
// included (FileLayer.h's Access).
constexpr DWORD Shared = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// `file`, just opened for writing, unless it has the read-only attribute:
// Windows refuses to write such a file, for administrators too; asked here
// as well, so that the rule holds wherever the calls run (Wine as root
// would let the write through).
FileHandle UnlessReadOnly(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(file, &information) &&
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        ::CloseHandle(file);
        ::SetLastError(ERROR_ACCESS_DENIED);
        return NoFileHandle;
    }
    return reinterpret_cast<FileHandle>(file);
}

class Windows final : public SystemCalls {
  public:
    FileHandle OpenExisting(const char* path, Access access) override {
        const std::wstring name = PathName(path);
        if (name.empty()) {
            ::SetLastError(ERROR_INVALID_NAME);
            return NoFileHandle;
        }
        const DWORD wanted = GENERIC_READ | (Writes(access) ? GENERIC_WRITE : 0);
        const HANDLE file = ::CreateFileW(name.c_str(), wanted, Shared, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            // Windows refuses a folder opened as a file as "access denied":
            // told as what it is, as the other systems tell it.
            if (::GetLastError() == ERROR_ACCESS_DENIED) {
                const DWORD attributes = ::GetFileAttributesW(name.c_str());
                ::SetLastError(attributes != INVALID_FILE_ATTRIBUTES &&
                                       (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                   ? DirectoryNotSupported
                                   : ERROR_ACCESS_DENIED);
            }
            return NoFileHandle;
        }
        return Writes(access) ? UnlessReadOnly(file) : reinterpret_cast<FileHandle>(file);
    }
    FileHandle OpenForWriting(FileHandle file, const char* path) override {
        const HANDLE again = ::ReOpenFile(Handle(file), GENERIC_READ | GENERIC_WRITE, Shared, 0);
        if (again == INVALID_HANDLE_VALUE) {
            return ::GetLastError() == ERROR_CALL_NOT_IMPLEMENTED
                       ? OpenExisting(path, Access::ReadWrite)
                       : NoFileHandle;
        }
        return UnlessReadOnly(again);
    }
    bool Status(FileHandle file, FileStatus& status) override {
        BY_HANDLE_FILE_INFORMATION information{};
        if (!::GetFileInformationByHandle(Handle(file), &information)) {
            return false;
        }
        status = {.length = static_cast<std::int64_t>(
                      (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow),
                  .identity = {information.dwVolumeSerialNumber,
                               (std::uint64_t{information.nFileIndexHigh} << 32) |
                                   information.nFileIndexLow},
                  .regular = ::GetFileType(Handle(file)) == FILE_TYPE_DISK &&
                             (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0};
        return true;
    }
    std::int64_t Read(FileHandle file, std::span<std::byte> into) override {
        // A count is a DWORD: a larger read is asked for in pieces.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1U << 30));
        DWORD got = 0;
        if (!::ReadFile(Handle(file), into.data(), wanted, &got, nullptr)) {
            return -1;
        }
        return got;
    }
    std::int64_t ReadAt(FileHandle file, std::span<std::byte> into, std::int64_t offset) override {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(into.size(), 1U << 30));
        OVERLAPPED at = At(offset);
        DWORD got = 0;
        if (!::ReadFile(Handle(file), into.data(), wanted, &got, &at)) {
            // Reading at or past the end is an end of file, not a failure.
            return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
        }
        return got;
    }
    std::int64_t WriteAt(FileHandle file, std::span<const std::byte> from,
                         std::int64_t offset) override {
        OVERLAPPED at = At(offset);
        DWORD put = 0;
        if (!::WriteFile(Handle(file), from.data(), static_cast<DWORD>(from.size()), &put, &at)) {
            return -1;
        }
        return put;
    }
    bool Flush(FileHandle file) override {
        if (::FlushFileBuffers(Handle(file))) {
            return true;
        }
        // Windows flushes only through a handle that may write.
        if (::GetLastError() != ERROR_ACCESS_DENIED) {
            return false;
        }
        const HANDLE writable = ::ReOpenFile(Handle(file), GENERIC_WRITE, Shared, 0);
        if (writable == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool flushed = ::FlushFileBuffers(writable) != 0;
        const DWORD error = ::GetLastError();
        ::CloseHandle(writable);
        ::SetLastError(error);
        return flushed;
    }
    LockResult TryLock(FileHandle file, LockKind kind) override {
        // A byte range far past the end of any file this tool may change:
        // locking it keeps no program from reading or writing the file's
        // own bytes, while two runs of this tool still exclude each other.
        OVERLAPPED at = At(LockOffset);
        const DWORD exclusive = kind == LockKind::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
        if (::LockFileEx(Handle(file), exclusive | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            return LockResult::Taken;
        }
        return ::GetLastError() == ERROR_LOCK_VIOLATION ? LockResult::Busy : LockResult::Failed;
    }
    void Pause(std::chrono::milliseconds time) override {
        ::Sleep(static_cast<DWORD>(time.count()));
    }
    std::chrono::steady_clock::time_point Now() override {
        return std::chrono::steady_clock::now();
    }
    bool StatusOfPath(const char* path, FileStatus& status) override {
        // A handle that may only read attributes: it opens whatever the
        // others share, and follows links as the game file's opens do.
        const std::wstring name = PathName(path);
        const HANDLE file = name.empty()
                                ? INVALID_HANDLE_VALUE
                                : ::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES, Shared, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        const bool known = Status(reinterpret_cast<FileHandle>(file), status);
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        ::SetLastError(error);
        return known;
    }
    FileHandle CreateNew(const char* path) override {
        const std::wstring name = PathName(path);
        if (name.empty()) {
            ::SetLastError(ERROR_INVALID_NAME);
            return NoFileHandle;
        }
        const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        return file == INVALID_HANDLE_VALUE ? NoFileHandle : reinterpret_cast<FileHandle>(file);
    }
    // A new file takes the permissions of its directory, as the original
    // did: nothing to copy.
    bool CopyPermissions(FileHandle, FileHandle) override { return true; }
    bool RenameNoReplace(const char* from, const char* to) override {
        const std::wstring source = PathName(from);
        const std::wstring target = PathName(to);
        if (source.empty() || target.empty()) {
            ::SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    }
    // The rename writes through (MOVEFILE_WRITE_THROUGH), and a new name
    // is in the file system's journal with it.
    bool FlushDirectory() override { return true; }
    bool Remove(const char* path) override {
        const std::wstring name = PathName(path);
        return !name.empty() && ::DeleteFileW(name.c_str()) != 0;
    }
    // Its access lists answer only to an open: one for writing, closed
    // again, which no watcher of the file sees as a change.
    bool MayWrite(const char* path) override {
        const FileHandle file = OpenExisting(path, Access::ReadWrite);
        if (file == NoFileHandle) {
            return false;
        }
        ::CloseHandle(Handle(file));
        return true;
    }
    bool MayCreateHere() override { return true; }
    // Windows has no file without a name: the backup takes a temporary one.
    FileHandle CreateUnnamed() override {
        ::SetLastError(ERROR_NOT_SUPPORTED);
        return NoFileHandle;
    }
    bool LinkNoReplace(FileHandle, const char*) override {
        ::SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    bool Close(FileHandle file) override {
        // Windows may release a lock some time after its handle closes:
        // given back first, so that the next run finds it free at once.
        OVERLAPPED at = At(LockOffset);
        ::UnlockFileEx(Handle(file), 0, 1, 0, &at);
        return ::CloseHandle(Handle(file)) != 0;
    }
    int LastError() override { return static_cast<int>(::GetLastError()); }
    bool Interrupted(int) override { return false; }
};

}  // namespace

SystemCalls& OperatingSystemCalls() noexcept {
    static Windows calls;
    return calls;
}

PathProblem ProblemOfSystemError(int error) noexcept {
    switch (static_cast<DWORD>(error)) {
        case ERROR_FILE_NOT_FOUND:
            return PathProblem::Missing;
        case ERROR_PATH_NOT_FOUND:
            return PathProblem::FolderMissing;
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return PathProblem::PlaceMissing;
        case ERROR_DIRECTORY:
            return PathProblem::NotADirectory;
        case ERROR_FILENAME_EXCED_RANGE:
            return PathProblem::NameTooLong;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
            return PathProblem::InvalidName;
        case ERROR_TOO_MANY_OPEN_FILES:
            return PathProblem::TooManyOpen;
        case ERROR_ACCESS_DENIED:
            return PathProblem::Denied;
        case DirectoryNotSupported:
            return PathProblem::IsADirectory;
        case ERROR_INVALID_HANDLE:
            return PathProblem::NotOpen;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return PathProblem::Full;
        case ERROR_CANT_RESOLVE_FILENAME:
            return PathProblem::Loop;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return PathProblem::NoMemory;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return PathProblem::InUse;
        case ERROR_CRC:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
            return PathProblem::DeviceError;
        case ERROR_WRITE_PROTECT:
            return PathProblem::WriteProtected;
        case ERROR_NOT_SUPPORTED:
            return PathProblem::Unsupported;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return PathProblem::Exists;
        // A pipe whose reader is gone.
        case ERROR_NO_DATA:
        case ERROR_BROKEN_PIPE:
            return PathProblem::ReaderGone;
        case ERROR_NOT_SAME_DEVICE:
            return PathProblem::CrossDevice;
        default:
            return PathProblem::Other;
    }
}

}  // namespace kelvra
