// Why a file step or a path failed, and how the user is told it: one row
// per problem, the same on every system. Each system maps its own error
// numbers onto these problems, once (in its file layer).
#pragma once

#include <string>
#include <string_view>

namespace kelvra {

enum class PathProblem {
    Empty,
    // The file does not exist.
    Missing,
    // A folder on the way to the file does not exist (Windows says so
    // apart from Missing).
    FolderMissing,
    // The drive or the network share does not exist (Windows).
    PlaceMissing,
    NotADirectory,
    IsADirectory,
    NameTooLong,
    InvalidName,
    TooManyOpen,
    Denied,
    NotOpen,
    Full,
    TooLarge,
    Loop,
    NoMemory,
    InUse,
    DeviceError,
    ReadOnlySystem,
    // The medium refuses every write (Windows).
    WriteProtected,
    Exists,
    // The system or the file system has no such thing (an unnamed file).
    Unsupported,
    // The read delivered fewer bytes than the file's length.
    ShortRead,
    // A write stored only the first part of its bytes.
    ShortWrite,
    // A file to be written is the game file itself.
    IsTheGameFile,
    // The program reading a pipe closed it before the writes ended.
    ReaderGone,
    // The file system keeps no locks (ENOLCK).
    NoLocks,
    // A name given across two file systems (EXDEV).
    CrossDevice,
    Other
};

// The problem behind one of the system's error numbers (errno, or
// GetLastError() on Windows); every system has its own mapping.
PathProblem ProblemOfSystemError(int error) noexcept;

// The failure's English text in the game file's operation ("File not
// found"...); empty where it has none and says "I/O error N".
std::string_view EnglishText(PathProblem problem) noexcept;

// What the problem says to the user (UTF-8, no full stop), the same on
// every system: "não existe", "disco cheio"... Other has no words.
std::string_view ProblemWords(PathProblem problem) noexcept;

// Whether the English text stands for other problems as well, so that the
// words must say which one this is ("File access denied" for a read-only
// file system).
bool EnglishNeedsWords(PathProblem problem) noexcept;

// Whether other problems have the same English text ("File access denied"
// for a read-only file, a directory, a read-only file system), so that a
// box of that text alone would not say which one this is.
bool EnglishIsShared(PathProblem problem) noexcept;

// Whether the problem is something that is not there: the file, a folder
// on its way, its drive.
bool NotFound(PathProblem problem) noexcept;

// The words for a failure: its problem's, or, for a problem that has none,
// the system's number itself ("erro 1117 do sistema").
std::string ErrorWords(PathProblem problem, int error);

}  // namespace kelvra
