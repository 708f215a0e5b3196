// Running a program under test as a process, on every system: what it is
// given and what it said.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support.h"

namespace kelvra::testing {

// How a program under test is started.
struct ProcessOptions {
    // Standard input's bytes; with `closedInput`, it starts with descriptor
    // 0 closed instead.
    std::string input{};
    bool closedInput = false;
    // Standard input from this path, or (POSIX) this descriptor of the
    // tests' process, instead of `input`.
    std::string inputPath{};
    int inputDescriptor = -1;
    // Standard output to this path, or closed, instead of a file of its own.
    std::string outputPath{};
    bool closedOutput = false;
    // Standard error to this path, instead of a file of its own: read
    // while the program runs (what it says before it waits).
    std::string errorPath{};
    // As an unprivileged user when the tests run as root, from a copy of the
    // program that user can reach wherever the checkout lives (POSIX; the
    // Windows tests never run privileged).
    bool unprivileged = false;
    // Windows: the command line after the arguments, exactly as written
    // (a user's own quoting); ignored elsewhere.
    std::string commandLine{};
    // Exactly these variables; none given: the tests' own.
    std::optional<std::vector<std::string>> environment{};
    // A program still running then is killed, and its run fails.
    std::chrono::milliseconds deadline{std::chrono::seconds(60)};
};

// Runs `program` to its end, or to its deadline.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options = {});

#ifdef _WIN32
// A program started in a console of its own (without arguments, as a
// double-click starts it, or with a dropped file's path): once it has given
// its console window `title`, the console's text when `until` shows there
// (30 s at most), whether the program still ran a second later, and its
// exit status after a key was typed into its console (-1: it did not end).
struct ConsoleRun {
    std::string screen;
    bool stillRunning = false;
    int status = -1;
};
ConsoleRun RunInItsOwnConsole(const std::string& program, std::string_view title,
                              std::string_view until,
                              const std::vector<std::string>& arguments = {});
#endif

}  // namespace kelvra::testing
