// The side files over the Windows API. Names and texts are UTF-8 inside the
// program and UTF-16 for the system.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "FileLayer.h"
#include "SideFiles.h"
#include "Utf.h"

namespace kelvra {
namespace {

// Takes the error as a value, so a caller that makes further system calls first must save
// GetLastError before them.
[[noreturn]] void FailWith(DWORD error) {
    throw PathFailure(ProblemOfSystemError(static_cast<int>(error)), static_cast<int>(error));
}

// A name or a text for the system, refused whole when it is no UTF-8.
std::wstring ForTheSystem(std::string_view text) {
    auto wide = WideExactly(text);
    if (!wide) {
        // Carries a system error number, so that PathFailure takes its words from it rather than
        // the fallback text used for 0.
        throw PathFailure(PathProblem::Other, ERROR_NO_UNICODE_TRANSLATION);
    }
    return std::move(*wide);
}

std::string Narrow(std::wstring_view wide) {
    // wchar_t is 16 bits wide on Windows, so its units can be read as UTF-16 as they stand. The
    // length comes from the view, and no terminator is needed.
    return ToUtf8({reinterpret_cast<const char16_t*>(wide.data()), wide.size()});
}

// A handle closed when it goes out of scope, unchecked: only what was read
// from it counts.
class Handle {
  public:
    // Takes ownership: a handle that belongs to the process, such as a standard one, must not be
    // put in here.
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const noexcept { return handle_; }
    void reset(HANDLE handle) noexcept {
        if (valid()) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }
    // Both values mean no handle: CreateFileW fails with INVALID_HANDLE_VALUE, other calls with
    // null.
    bool valid() const noexcept { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    // The handle, to be closed by the caller, checked.
    HANDLE release() noexcept { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

  private:
    HANDLE handle_;
};

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    // Only a console handle has a console mode, so the call fails on a file, a pipe or NUL. The
    // file type would not do, since NUL and a console are both character devices.
    return ::GetConsoleMode(handle, &mode) != 0;
}

HANDLE StandardHandle(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    // GetStdHandle gives null when the process has no such stream and INVALID_HANDLE_VALUE when it
    // fails. Both become null, so callers test for one value.
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

// Typed lines, up to Ctrl+Z at the start of one, as Windows' own tools read
// a console.
std::string ReadConsoleText(HANDLE console, std::size_t limit) {
    // Kept as UTF-16 until the end, because a character made of two units may be split between two
    // reads and could not be converted by halves.
    std::wstring typed;
    wchar_t piece[1024];
    for (;;) {
        DWORD got = 0;
        if (!::ReadConsoleW(console, piece, static_cast<DWORD>(std::size(piece)), &got, nullptr)) {
            FailWith(::GetLastError());
        }
        const std::wstring_view chunk(piece, got);
        // Ctrl+Z arrives as the character 0x1A. What stands before it in the chunk is kept and the
        // rest dropped; without one, substr takes the whole chunk.
        const bool ended = got == 0 || chunk.find(L'\x1A') != std::wstring_view::npos;
        typed.append(chunk.substr(0, chunk.find(L'\x1A')));
        // An early stop for endless input: UTF-8 needs at least one byte for each UTF-16 unit, so
        // a text over the limit here is over it in bytes too.
        if (typed.size() > limit) {
            throw PathFailure(PathProblem::TooLarge, 0);
        }
        if (ended) {
            std::string text = Narrow(typed);
            // The limit counts bytes, which are known only now: with a limit of 10, six "ã" are 6
            // units and pass above, but make 12 bytes and are refused here.
            if (text.size() > limit) {
                throw PathFailure(PathProblem::TooLarge, 0);
            }
            return text;
        }
    }
}

}  // namespace

std::optional<PathProblem> DirectoryProblem(const std::string& directory) {
    if (directory.empty()) {
        return PathProblem::Empty;
    }
    try {
        const DWORD attributes = ::GetFileAttributesW(ForTheSystem(directory).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            return ProblemOfSystemError(static_cast<int>(::GetLastError()));
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return PathProblem::NotADirectory;
        }
    } catch (const PathFailure& failure) {
        // The conversion throws on a name that is no UTF-8. It is handed back as a problem like
        // the others, since this function answers rather than throws.
        return failure.problem();
    }
    return std::nullopt;
}

std::string EnterDirectory(const std::string& directory) {
    // Gives an empty name its own problem instead of whatever error the system would report for
    // it.
    if (directory.empty()) {
        throw PathFailure(PathProblem::Empty, 0);
    }
    if (!::SetCurrentDirectoryW(ForTheSystem(directory).c_str())) {
        // Saved at once, because the attribute query below may replace the thread's last error.
        const DWORD error = ::GetLastError();
        // Windows says "not found" of a file named as a directory.
        const DWORD attributes = ::GetFileAttributesW(ForTheSystem(directory).c_str());
        // Reached only after a failure: something that exists and is no directory gets the precise
        // problem, and everything else keeps the first error.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            throw PathFailure(PathProblem::NotADirectory, ERROR_DIRECTORY);
        }
        FailWith(error);
    }
    // Asked with no buffer, the call returns the size with the terminator; asked with one, the
    // length without it. For "C:\jogo" that is 8, then 7, and the resize below drops the extra
    // place.
    const DWORD size = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring here(size, L'\0');
    const DWORD length = ::GetCurrentDirectoryW(size, here.data());
    if (length == 0 || length >= size) {
        FailWith(::GetLastError());
    }
    here.resize(length);
    return Narrow(here);
}

bool NameInCurrentDirectory(const std::string& name) noexcept {
    try {
        return ::GetFileAttributesW(ForTheSystem(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    } catch (...) {
        // The function is noexcept, so a name that cannot be converted, or a lack of memory, reads
        // as no such entry.
        return false;
    }
}

std::string PathInDirectory(const std::string& directory, std::string_view name) {
    std::string path = directory;
    // Windows takes either slash as a separator, so a directory ending in one gets no second:
    // "C:\" and "a.txt" give "C:\a.txt".
    if (!path.ends_with('\\') && !path.ends_with('/')) {
        path += '\\';
    }
    path += name;
    return path;
}

std::string ReadTextSource(const std::string& name, std::size_t limit) {
    const bool standardInput = name == "-";
    // Kept in a variable because a failed open needs the same name again for the attribute query.
    const std::wstring path = standardInput ? std::wstring() : ForTheSystem(name);
    // Holds a handle only for a named file. For standard input it stays invalid, so its destructor
    // leaves the process's own handle open. Sharing everything lets a file be read while another
    // program has it open for writing.
    const Handle opened(
        standardInput ? INVALID_HANDLE_VALUE
                      : ::CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Borrowed, never closed through this name: either the process's standard input or the handle
    // that `opened` owns.
    const HANDLE source = standardInput ? StandardHandle(STD_INPUT_HANDLE) : opened.get();
    if (standardInput && source == nullptr) {
        throw PathFailure(PathProblem::NotOpen, 0);
    }
    if (!standardInput && !opened.valid()) {
        // Read before the attribute query, which may overwrite it.
        const DWORD error = ::GetLastError();
        // Windows says "access denied" of a directory opened as a file.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            throw PathFailure(PathProblem::IsADirectory, 0);
        }
        FailWith(error);
    }
    // A console is read as characters, because ReadFile would return them in the console's code
    // page rather than in UTF-8.
    if (IsConsole(source)) {
        return ReadConsoleText(source, limit);
    }
    std::string text;
    char piece[8192];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(source, piece, sizeof piece, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            // The writer of a pipe is gone: the end of the text.
            if (error == ERROR_BROKEN_PIPE) {
                return text;
            }
            FailWith(error);
        }
        // A successful read of no bytes is the end of a file.
        if (got == 0) {
            return text;
        }
        text.append(piece, got);
        // A text of exactly `limit` bytes is accepted. The check follows each piece, so at most
        // 8192 bytes are held beyond the limit.
        if (text.size() > limit) {
            throw PathFailure(PathProblem::TooLarge, 0);
        }
    }
}

void WriteStandardOutput(std::string_view text) {
    const HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr) {
        throw PathFailure(PathProblem::NotOpen, 0);
    }
    if (IsConsole(output)) {
        // Converted whole before the first write, so a text that is no UTF-8 is refused with
        // nothing printed.
        const std::wstring wide = ForTheSystem(text);
        for (std::size_t done = 0; done < wide.size();) {
            DWORD put = 0;
            // Long texts go out in pieces: 20000 units are offered as 8192, 8192 and 3616 when
            // each call takes all it is given. `done` moves by what was really written, so a
            // shorter write loses nothing.
            const auto count = static_cast<DWORD>(std::min<std::size_t>(wide.size() - done, 8192));
            if (!::WriteConsoleW(output, wide.data() + done, count, &put, nullptr)) {
                FailWith(::GetLastError());
            }
            // Success without a character written would loop for ever.
            if (put == 0) {
                FailWith(ERROR_WRITE_FAULT);
            }
            done += put;
        }
        return;
    }
    while (!text.empty()) {
        DWORD put = 0;
        // The system takes a 32-bit count. A cap of 1 MiB a call keeps the cast from cutting a
        // larger size short.
        const auto count = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1U << 20));
        if (!::WriteFile(output, text.data(), count, &put, nullptr)) {
            FailWith(::GetLastError());
        }
        if (put == 0) {
            FailWith(ERROR_WRITE_FAULT);
        }
        text.remove_prefix(put);
    }
}

void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& keep) {
    // OPEN_ALWAYS leaves an existing file's bytes alone, where CREATE_ALWAYS would empty it before
    // the comparison with the game file. Others may read the file meanwhile, but an open for
    // writing is refused.
    Handle file(::CreateFileW(ForTheSystem(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        FailWith(::GetLastError());
    }
    // The game file is known by its volume and index, through a handle
    // that asks for no access and so is never refused for sharing.
    Handle kept(::CreateFileW(ForTheSystem(keep).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION writtenInfo{};
    BY_HANDLE_FILE_INFORMATION keptInfo{};
    // Without the identity of the file just opened it cannot be told from the game file, so
    // nothing is written.
    if (!::GetFileInformationByHandle(file.get(), &writtenInfo)) {
        FailWith(::GetLastError());
    }
    // The numbers agree for one file reached by different paths or hard links. A `keep` that
    // cannot be opened matches nothing, so a missing one does not stop the write.
    if (kept.valid() && ::GetFileInformationByHandle(kept.get(), &keptInfo) &&
        keptInfo.dwVolumeSerialNumber == writtenInfo.dwVolumeSerialNumber &&
        keptInfo.nFileIndexHigh == writtenInfo.nFileIndexHigh &&
        keptInfo.nFileIndexLow == writtenInfo.nFileIndexLow) {
        throw PathFailure(PathProblem::IsTheGameFile, 0);
    }
    // Cuts the file at the current position, which is still 0, so all the old bytes go. Pipes and
    // devices have no end to set and are passed over.
    if (::GetFileType(file.get()) == FILE_TYPE_DISK && !::SetEndOfFile(file.get())) {
        FailWith(::GetLastError());
    }
    while (!bytes.empty()) {
        DWORD put = 0;
        const auto count = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1U << 20));
        if (!::WriteFile(file.get(), bytes.data(), count, &put, nullptr)) {
            FailWith(::GetLastError());
        }
        if (put == 0) {
            FailWith(ERROR_WRITE_FAULT);
        }
        bytes.remove_prefix(put);
    }
    // Released first, so the destructor does not close the handle a second time, and closed here
    // so that a failure reaches the caller.
    if (!::CloseHandle(file.release())) {
        FailWith(::GetLastError());
    }
}

std::string AbsolutePath(const std::string& path) {
    const std::wstring given = ForTheSystem(path);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // On success the result is the length without the terminator; with too small a buffer it
        // is the size needed, terminator included. A path of 300 characters first returns 301
        // against 260, then 300 against 301. The call resolves "." and ".." but does not check
        // that the path exists.
        const DWORD length = ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0) {
            FailWith(::GetLastError());
        }
        // Strictly less, because a result equal to the buffer's size can only be a size still
        // needed.
        if (length < full.size()) {
            full.resize(length);
            return Narrow(full);
        }
        full.resize(length);
    }
}

bool StandardOutputIsTerminal() noexcept {
    const HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
    // The null test comes first: a program without standard output has no terminal either.
    return output != nullptr && IsConsole(output);
}

void CloseStandardOutput() {
    const HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
    // Nothing to close is no failure. A second call also ends here, since the first one leaves the
    // standard handle null.
    if (output == nullptr) {
        return;
    }
    // A file's bytes reach the disk now, and a failure to keep them is seen.
    if (!IsConsole(output) && ::GetFileType(output) == FILE_TYPE_DISK &&
        !::FlushFileBuffers(output)) {
        // Only a disk file is flushed: a console has nothing to flush, and on a pipe the call
        // could wait for the reader.
        FailWith(::GetLastError());
    }
    // The standard handle is cleared after this, so later calls find no output instead of a closed
    // handle whose value Windows may give to something else.
    if (!::CloseHandle(output)) {
        FailWith(::GetLastError());
    }
    ::SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
}

void WriteStandardError(std::string_view text) noexcept {
    const HANDLE error = StandardHandle(STD_ERROR_HANDLE);
    if (error == nullptr) {
        return;
    }
    // Text that cannot be converted leaves this block through the exception and goes on to the
    // byte write, so the message is still attempted.
    try {
        if (IsConsole(error)) {
            const std::wstring wide = ForTheSystem(text);
            DWORD put = 0;
            ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &put, nullptr);
            // The result is not looked at: a failure to write an error message has nowhere to be
            // reported.
            return;
        }
    } catch (const PathFailure&) {
        // Not UTF-8: written as bytes below.
    }
    DWORD put = 0;
    ::WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
}

bool StandardInputIsRedirected() noexcept {
    const HANDLE input = StandardHandle(STD_INPUT_HANDLE);
    if (input == nullptr) {
        return false;
    }
    const DWORD type = ::GetFileType(input);
    // A console and NUL are both character devices, so neither promises waiting lines.
    return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

bool AloneInItsConsole() noexcept {
    DWORD processes[2] = {};
    // The call returns how many processes share the console, even when they do not fit the array.
    // One is this program alone; a shell that started it makes at least two, and 0 means the call
    // failed.
    return ::GetConsoleProcessList(processes, 2) == 1;
}

void WaitForAKey() noexcept {
    const HANDLE input = StandardHandle(STD_INPUT_HANDLE);
    // With input from a file or a pipe no key press could arrive here, so there is nothing to wait
    // for.
    if (input == nullptr || !IsConsole(input)) {
        return;
    }
    ::FlushConsoleInputBuffer(input);
    // Keys typed before this point have just been thrown away, so only a new one ends the wait.
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        // A console that can no longer be read ends the wait instead of looping for ever.
        if (!::ReadConsoleInputW(input, &record, 1, &read) || read == 0) {
            return;
        }
        // The queue also holds key releases, mouse moves and window changes. Counting presses only
        // keeps the release of the key that started the program from ending the wait.
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            return;
        }
    }
}

void TitleTheConsole(std::string_view title) noexcept {
    // A title that is no UTF-8 is passed over, and the window keeps the one it has.
    if (const auto wide = WideExactly(title)) {
        ::SetConsoleTitleW(wide->c_str());
    }
}

bool StandardOutputTakesColour() noexcept {
    // A console of Windows 10 or later, once asked to, reads ANSI colours;
    // an older one, or one set to the legacy console, refuses the mode, or
    // keeps it off, and would print the codes: asked again, as it is then.
    const HANDLE output = StandardHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    // One call answers two questions: it fails when the output is no console, and otherwise gives
    // the mode to build on.
    if (output == nullptr || ::GetConsoleMode(output, &mode) == 0) {
        return false;
    }
    // Sets the mode only when it is off, and adds it to the bits already there so the console's
    // other settings stay. It is left on afterwards for the coloured output to come.
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0 &&
        ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) {
        return false;
    }
    // The mode is read back from the console, so the answer rests on what it really kept and not
    // on the success of the request.
    return ::GetConsoleMode(output, &mode) != 0 && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void ReserveStandardDescriptors() noexcept {}

}  // namespace kelvra
