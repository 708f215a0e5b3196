// Helpers of the core's tests that only a POSIX system has: forked
// children, another user, the process's descriptors.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Support.h"

namespace kelvra::testing {

// How many descriptors this process has open.
std::size_t OpenDescriptorCount();

// Runs `body` in a forked child and returns what it returned, so a test can
// change the child's user or limits without touching its own process.
std::string RunInChild(const std::function<std::string()>& body);

// In a forked child: gives up root for an unprivileged user and group.
// Returns an empty string on success, otherwise why it failed.
std::string DropRoot();

// How a program under test is started.
struct ProcessOptions {
    // Standard input's bytes; with `closedInput`, it starts with descriptor
    // 0 closed instead.
    std::string input{};
    bool closedInput = false;
    // Standard input from this path, or this descriptor of the tests'
    // process, instead of `input`.
    std::string inputPath{};
    int inputDescriptor = -1;
    // Standard output to this path, or closed, instead of a file of its own.
    std::string outputPath{};
    bool closedOutput = false;
    // As an unprivileged user when the tests run as root, from a copy of the
    // program that user can reach wherever the checkout lives.
    bool unprivileged = false;
    // Exactly these variables; none given: the tests' own.
    std::optional<std::vector<std::string>> environment{};
    // A program still running then is killed, and its run fails.
    std::chrono::milliseconds deadline{std::chrono::seconds(60)};
};

// One program started as a child, its output collected in files of its own;
// killed and reaped when the object goes, if still running.
class ChildProcess {
  public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const ProcessOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool Running();
    // Waits for the end up to the deadline; kills the child past it
    // (status -1, timedOut).
    ProgramRun Wait();

  private:
    std::filesystem::path io_;
    std::chrono::steady_clock::time_point deadline_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs `program` to its end, or to its deadline.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options = {});

}  // namespace kelvra::testing
