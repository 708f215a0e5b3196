// Programs under test run as Windows processes: standard streams from and
// to files of the test's own, arguments quoted as the C runtime reads them.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <vector>

#include "Processes.h"
#include "Utf.h"

namespace kelvra::testing {
namespace {

// A conversion that yields nothing ends in std::invalid_argument, so a bad argument, path or
// variable stops the test before a process is started with altered text.
std::wstring Wide(const std::string& text) {
    auto wide = WideExactly(text);
    if (!wide) {
        throw std::invalid_argument("not UTF-8: " + text);
    }
    // The dereferenced optional is not a local the return would move by itself, hence the explicit
    // move.
    return std::move(*wide);
}

// One argument as the C runtime splits a command line: in quotes, with the
// backslashes before a quote (or before the closing one) doubled.
std::wstring QuotedArgument(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next unit shows what they mean: literal before an
    // ordinary character, escapes before a quote.
    std::size_t backslashes = 0;
    for (const wchar_t unit : argument) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote the run is doubled and one more escapes the quote itself: a\"b, with one
        // backslash, comes out with three. Before any other unit the run goes out as it was.
        quoted.append(unit == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += unit;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// A handle the child inherits, closed when the run is over.
class Inherited {
  public:
    Inherited() = default;
    // Writing creates the file or empties an existing one; reading needs it to exist already.
    // Either failure throws.
    Inherited(const std::filesystem::path& path, bool write) {
        // The TRUE marks the handle inheritable; without it the handle CreateProcessW is given in
        // STARTUPINFOW would mean nothing in the child.
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        handle_ = ::CreateFileW(
            path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
            &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle_ == INVALID_HANDLE_VALUE) {
            throw std::runtime_error("cannot open " + path.string());
        }
    }
    ~Inherited() {
        // A default-constructed object holds null, standing for a closed stream, and has nothing
        // to close.
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
    }
    // A copy would close the same handle a second time.
    Inherited(const Inherited&) = delete;
    Inherited& operator=(const Inherited&) = delete;
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_ = nullptr;
};

// A folder of the run's own for its streams, removed at the end.
struct StreamFolder {
    std::filesystem::path path;
    StreamFolder() {
        std::random_device entropy;
        // create_directory returns false for a folder that already exists, so a name in use leads
        // to a new draw and two runs never share a folder. Other errors throw.
        do {
            path = std::filesystem::temp_directory_path() /
                   ("kelvra-run-" + std::to_string(entropy()) + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(path));
    }
    ~StreamFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// A relative program's path is taken from the folder of the tests' own.
std::wstring ProgramPath(const std::string& program) {
    const std::filesystem::path path(Wide(program));
    if (path.is_absolute()) {
        return path.wstring();
    }
    // A result that does not fit is cut and the returned length equals the buffer's size, so only
    // a smaller length proves the path whole. Otherwise the buffer doubles, from MAX_PATH up, and
    // the call is repeated.
    std::wstring self(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
        if (length < self.size()) {
            self.resize(length);
            break;
        }
        self.resize(self.size() * 2);
    }
    return (std::filesystem::path(self).parent_path() / path).lexically_normal().wstring();
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options) {
    // Declared before the handles' block, so it is destroyed last: the streams' handles are closed
    // by the time the files are read back and the folder removed.
    const StreamFolder streams;
    ProgramRun run;
    {
        const auto inputFile = streams.path / "in";
        if (options.inputPath.empty()) {
            std::ofstream(inputFile, std::ios::binary) << options.input;
        }
        // Both branches make a temporary of the same type, so the object is built in place
        // although Inherited cannot be copied.
        const Inherited input =
            options.closedInput ? Inherited()
                                : Inherited(options.inputPath.empty()
                                                ? inputFile
                                                : std::filesystem::path(Wide(options.inputPath)),
                                            false);
        const Inherited output =
            options.closedOutput ? Inherited()
                                 : Inherited(options.outputPath.empty()
                                                 ? streams.path / "out"
                                                 : std::filesystem::path(Wide(options.outputPath)),
                                             true);
        const Inherited error(options.errorPath.empty()
                                  ? streams.path / "err"
                                  : std::filesystem::path(Wide(options.errorPath)),
                              true);

        const std::wstring path = ProgramPath(program);
        std::wstring commandLine = QuotedArgument(path);
        for (const std::string& argument : arguments) {
            commandLine += L" " + QuotedArgument(Wide(argument));
        }
        // Appended without quoting, after the quoted arguments, so a test can decide the exact
        // characters the program's own parsing meets.
        if (!options.commandLine.empty()) {
            commandLine += L" " + Wide(options.commandLine);
        }
        std::wstring environment;
        // Each variable ends in a null and one more ends the block: A=1 and B=2 become A=1, null,
        // B=2, null, null. With no environment given, a null pointer is passed below and the child
        // gets the tests' own.
        if (options.environment) {
            for (const std::string& variable : *options.environment) {
                environment += Wide(variable) + L'\0';
            }
            environment += L'\0';
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input.get();
        startup.hStdOutput = output.get();
        startup.hStdError = error.get();
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the string's own buffer.
        // CREATE_UNICODE_ENVIRONMENT is needed because the block is made of wide characters.
        if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_UNICODE_ENVIRONMENT,
                              options.environment ? environment.data() : nullptr, nullptr, &startup,
                              &process)) {
            throw std::runtime_error("cannot start " + program + ": error " +
                                     std::to_string(::GetLastError()));
        }
        ::CloseHandle(process.hThread);
        // The count is taken as milliseconds. On a timeout the process is ended and waited for
        // again, so it is gone before its output is read; its status is then left unset.
        if (::WaitForSingleObject(process.hProcess, static_cast<DWORD>(options.deadline.count())) !=
            WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 1);
            ::WaitForSingleObject(process.hProcess, INFINITE);
            run.timedOut = true;
        } else {
            DWORD status = 0;
            ::GetExitCodeProcess(process.hProcess, &status);
            // Codes above the range of int turn negative: 0xC0000005 becomes -1073741819.
            run.status = static_cast<int>(status);
        }
        ::CloseHandle(process.hProcess);
    }
    run.out = ReadTextFile(streams.path / "out");
    run.err =
        ReadTextFile(options.errorPath.empty() ? streams.path / "err"
                                               : std::filesystem::path(Wide(options.errorPath)));
    return run;
}

namespace {

// The text of the attached console's screen, up to its cursor's row, each
// row without its trailing blanks.
std::string ScreenText() {
    // CONOUT$ names the attached console's active screen even where the tests' own standard output
    // is redirected.
    const HANDLE output =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return {};
    }
    std::u16string screen;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(output, &info)) {
        std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            ::ReadConsoleOutputCharacterW(output, row.data(), static_cast<DWORD>(row.size()),
                                          COORD{0, y}, &read);
            std::u16string line(row.begin(), row.begin() + read);
            // In a blank row the search returns npos, and npos + 1 is 0, so the whole row is
            // erased. For "ok" and three blanks it finds 1 and erases from 2.
            line.erase(line.find_last_not_of(u' ') + 1);
            screen += line + u'\n';
        }
    }
    ::CloseHandle(output);
    return ToUtf8(screen);
}

// Enter, pressed and let go, in the attached console.
void TypeAKey() {
    const HANDLE input =
        ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        return;
    }
    INPUT_RECORD keys[2] = {};
    for (int at = 0; at < 2; ++at) {
        keys[at].EventType = KEY_EVENT;
        // The first record presses the key, the second releases it.
        keys[at].Event.KeyEvent.bKeyDown = at == 0;
        keys[at].Event.KeyEvent.wRepeatCount = 1;
        keys[at].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        keys[at].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input, keys, 2, &written);
    ::CloseHandle(input);
}

}  // namespace

ConsoleRun RunInItsOwnConsole(const std::string& program, std::string_view title,
                              std::string_view until, const std::vector<std::string>& arguments) {
    using namespace std::chrono_literals;
    const std::wstring path = ProgramPath(program);
    std::wstring commandLine = QuotedArgument(path);
    for (const std::string& argument : arguments) {
        commandLine += L' ' + QuotedArgument(Wide(argument));
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // No handles are inherited or named here, unlike in RunProgram, so the program's standard
    // streams belong to its new console.
    if (!::CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("cannot start " + program + ": error " +
                                 std::to_string(::GetLastError()));
    }
    ::CloseHandle(process.hThread);
    // Only one console at a time: the tests' own, if any, is let go.
    ::FreeConsole();
    ConsoleRun run;
    bool attached = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < deadline) {
        // Attached only once the program has named its console: before it
        // looked, it would count the tests' process as the console's too.
        attached =
            attached || (::FindWindowW(nullptr, Wide(std::string(title)).c_str()) != nullptr &&
                         ::AttachConsole(process.dwProcessId));
        if (attached) {
            // Each pass replaces the text, so the result holds the last screen read, whether or
            // not the awaited words came.
            run.screen = ScreenText();
            if (run.screen.find(until) != std::string::npos) {
                break;
            }
        }
        // The 20 ms wait paces the polling and also notices a program that ended early.
        if (::WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
            break;
        }
    }
    // Taken before the key is typed: a program still there after a further second is counted as
    // running on.
    run.stillRunning = ::WaitForSingleObject(process.hProcess, 1000) == WAIT_TIMEOUT;
    if (attached) {
        TypeAKey();
    }
    // A program that outlasts these 30 seconds is ended, and its status is not filled in.
    if (::WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        DWORD status = 0;
        ::GetExitCodeProcess(process.hProcess, &status);
        run.status = static_cast<int>(status);
    } else {
        ::TerminateProcess(process.hProcess, 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
    }
    ::CloseHandle(process.hProcess);
    // A process can be attached to one console only, so this one is let go for the next run to
    // attach to its own.
    if (attached) {
        ::FreeConsole();
    }
    return run;
}

}  // namespace kelvra::testing
