// The files a command uses besides the game file: the directory it works
// in, the text its lines come from, and the standard streams. Like the
// game file, they are reached only through this layer, one implementation
// per system. Every text here is UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Problems.h"

namespace kelvra {

class PathFailure : public std::runtime_error {
  public:
    PathFailure(PathProblem problem, int error);
    PathProblem problem() const noexcept { return problem_; }
    // The system's error number, 0 when the system reported none.
    int error() const noexcept { return error_; }

  private:
    PathProblem problem_;
    int error_;
};

// How every front-end words a directory's problem (UTF-8, no full stop):
// "diretório não encontrado", "não é um diretório"..., and on Windows with
// the word its users have for one, "pasta não encontrada"...
std::string_view DirectoryProblemWords(PathProblem problem) noexcept;

// How every front-end refuses an option it does not know: as the user wrote
// it, a long one up to any "=" ("Opção desconhecida '--bogus'."), UTF-8.
std::string UnknownOptionWords(std::string_view written);

// What keeps `directory` from being one, if anything: checked, not
// entered.
std::optional<PathProblem> DirectoryProblem(const std::string& directory);

// Makes `directory` the current one, and returns its absolute path. Throws
// PathFailure. The one way every front-end enters the game's directory.
std::string EnterDirectory(const std::string& directory);

// Whether the current directory holds an entry named `name` (a file, a
// link, anything): checked, not opened.
bool NameInCurrentDirectory(const std::string& name) noexcept;

// `path` as an absolute one, a relative one taken from the current
// directory: what the user meant before -C enters another. Throws
// PathFailure.
std::string AbsolutePath(const std::string& path);

// `name` inside `directory`, with the system's separator.
std::string PathInDirectory(const std::string& directory, std::string_view name);

// The whole of a text source: a file by name, or standard input for "-".
// Waits for a pipe's writer, also on a descriptor left non-blocking, and
// stops past `limit` bytes with PathProblem::TooLarge, so that an endless
// source (a device, `yes`) is refused rather than read forever. Throws
// PathFailure.
std::string ReadTextSource(const std::string& name, std::size_t limit);

// Writes the whole of `text` to standard output: on a Windows console as
// its characters, anywhere else as its bytes. Throws PathFailure (NotOpen,
// Full, Other).
void WriteStandardOutput(std::string_view text);

// Writes `bytes` as the whole of the file `path`, created when missing,
// its old bytes replaced in place as a shell's ">" replaces them; never
// when `path` names the same file as `keep` (the game file), which is
// PathProblem::IsTheGameFile. Throws PathFailure.
void WriteWholeFile(const std::string& path, std::string_view bytes, const std::string& keep);

// Whether standard output is a terminal (a console on Windows), which
// bytes that are no text are never written to.
bool StandardOutputIsTerminal() noexcept;

// Closes standard output, so that what the system still held is written
// now and any failure of it is seen. Throws PathFailure.
void CloseStandardOutput();

// Writes to standard error, as far as it can.
void WriteStandardError(std::string_view text) noexcept;

// Whether standard input comes from a pipe or a file rather than from a
// terminal or nothing: lines may be waiting there.
bool StandardInputIsRedirected() noexcept;

// Whether the program is the only one of its console, as when a Windows
// user opens it with a double-click: the console closes as it ends. Never
// on other systems, whose terminals outlive what they run.
bool AloneInItsConsole() noexcept;

// Waits until a key is pressed in the program's console (Windows); returns
// at once where there is none to read.
void WaitForAKey() noexcept;

// Gives the program's own console window `title` (Windows); nothing
// elsewhere.
void TitleTheConsole(std::string_view title) noexcept;

// Whether standard output is a terminal that takes ANSI colours.
bool StandardOutputTakesColour() noexcept;

// A closed standard descriptor (0, 1, 2) is opened on the null device the
// wrong way round, so that nothing else (the game file) gets its number and
// every use of it fails as it would have. Nothing to do on Windows, whose
// handles are never reused as standard ones.
void ReserveStandardDescriptors() noexcept;

}  // namespace kelvra
