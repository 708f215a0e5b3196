// Helpers of the core's tests that only a POSIX system has: forked
// children, another user, the process's descriptors.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kelvra::testing {

// How many descriptors this process has open.
std::size_t OpenDescriptorCount();

// Runs `body` in a forked child and returns what it returned, so a test can
// change the child's user or limits without touching its own process.
std::string RunInChild(const std::function<std::string()>& body);

// In a forked child: gives up root for an unprivileged user and group.
// Returns an empty string on success, otherwise why it failed.
std::string DropRoot();

}  // namespace kelvra::testing
