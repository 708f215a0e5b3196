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

#include "Processes.h"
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
    std::filesystem::path err_;
    std::chrono::steady_clock::time_point deadline_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace kelvra::testing
