#include "PosixSupport.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace kelvra::testing {

std::size_t OpenDescriptorCount() {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                      std::filesystem::directory_iterator()));
}

std::string RunInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) {
        throw std::runtime_error("pipe: " + std::string(std::strerror(errno)));
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        try {
            answer = body();
        } catch (const std::exception& failure) {
            answer = std::string("uncaught: ") + failure.what();
        }
        const ssize_t ignored = ::write(channel[1], answer.data(), answer.size());
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char chunk[256];
    ssize_t got = 0;
    while ((got = ::read(channel[0], chunk, sizeof chunk)) > 0) {
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child did not exit cleanly: " + answer;
    }
    return answer;
}

std::string DropRoot() {
    if (::geteuid() != 0) {
        return {};
    }
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(NoGroup, NoGroup, NoGroup) != 0 ||
        ::setresuid(Nobody, Nobody, Nobody) != 0) {
        return std::string("cannot drop root: ") + std::strerror(errno);
    }
    if (::geteuid() == 0) {
        return "still root";
    }
    return {};
}

}  // namespace kelvra::testing
