/*
 * Runs test code and test programs in POSIX processes of their own and gathers what they answer. A
 * function body runs in a forked copy that sends its string back through a pipe. A program is
 * forked and executed with its standard streams bound to files or descriptors, then polled until
 * it ends or its deadline passes. The wait status is kept once taken, because a child can be
 * reaped only once and the later queries and the destructor depend on it.
 */
#include "PosixSupport.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kelvra::testing {

std::size_t OpenDescriptorCount() {
    // The listing holds a descriptor of its own while it is read, and that one is counted too;
    // comparing two results cancels it out.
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
            // Leaving the function by this exception would let the child carry on as a second copy
            // of the test run, so its text becomes the answer.
            answer = std::string("uncaught: ") + failure.what();
        }
        const ssize_t ignored = ::write(channel[1], answer.data(), answer.size());
        // The child ends with _exit so that exit handlers and stdio buffers copied from the parent
        // do not run or get written twice.
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string answer;
    char chunk[256];
    ssize_t got = 0;
    // End of file comes only when no write end is left open, hence the parent's close above.
    // Reading before waitpid lets a child finish an answer larger than the pipe holds.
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
    // nobody and nogroup, the user cmake/unprivileged.sh runs the scripts'
    // programs as; by number, as a forked child may not look names up.
    constexpr uid_t Nobody = 65534;
    constexpr gid_t NoGroup = 65534;
    // Groups go first and the user last: once the user id is given up, the process may no longer
    // change its groups. Setting real, effective and saved ids together leaves no id to return to
    // root with.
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

namespace kelvra::testing {
namespace {

// A fresh directory anyone may enter and read, for what a child runs and
// writes.
std::filesystem::path ReachableDirectory() {
    // mkdtemp writes the chosen name over the X's, so it needs a string it may modify.
    std::string name = (std::filesystem::temp_directory_path() / "kelvra-run-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    }
    // mkdtemp creates the directory with mode 0700, which would shut out a child that has dropped
    // root.
    std::filesystem::permissions(name, std::filesystem::perms(0755));
    return name;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const ProcessOptions& options)
    : io_(ReachableDirectory()), deadline_(std::chrono::steady_clock::now() + options.deadline) {
    namespace fs = std::filesystem;
    std::string run = program;
    if (options.unprivileged) {
        run = (io_ / fs::path(program).filename()).string();
        fs::copy_file(program, run);
        fs::permissions(run, fs::perms(0755));
    }
    {
        // The inner block closes the stream, so the bytes are in the file before the child opens
        // it.
        std::ofstream in(io_ / "in", std::ios::binary);
        in << options.input;
    }
    std::vector<std::string> words{run};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must not grow or change from here
    // until the exec.
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // No list and an empty list differ: without one the child inherits the tests' variables
    // through execv, with an empty one it gets none.
    std::vector<std::string> variables = options.environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    // Made before the fork: a child only opens and runs.
    const std::string in = (io_ / "in").string();
    const std::string out = (io_ / "out").string();
    err_ = options.errorPath.empty() ? io_ / "err" : std::filesystem::path(options.errorPath);
    const std::string err = err_.string();

    pid_ = ::fork();
    if (pid_ < 0) {
        throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    }
    // The child can report its own failures only by exit status: 121 for the streams, 120 for
    // dropping root, 122 when the exec returned.
    if (pid_ == 0) {
        // Opened before giving up root, which may not create files here.
        const int input =
            options.inputDescriptor >= 0
                ? ::dup(options.inputDescriptor)
                : ::open(options.inputPath.empty() ? in.c_str() : options.inputPath.c_str(),
                         O_RDONLY);
        // A given output path must already exist, as it is opened without O_CREAT. The "out" file
        // is then not made, and Wait() reports empty output.
        const int output = options.outputPath.empty()
                               ? ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                               : ::open(options.outputPath.c_str(), O_WRONLY);
        const int error = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (input < 0 || output < 0 || error < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 ||
            ::dup2(error, 2) < 0) {
            ::_exit(121);
        }
        ::close(input);
        ::close(output);
        ::close(error);
        if (options.closedInput) {
            ::close(0);
        }
        if (options.closedOutput) {
            ::close(1);
        }
        if (options.unprivileged && !DropRoot().empty()) {
            ::_exit(120);
        }
        if (options.environment) {
            ::execve(run.c_str(), argv.data(), envp.data());
        } else {
            ::execv(run.c_str(), argv.data());
        }
        ::_exit(122);
    }
}

bool ChildProcess::Running() {
    if (status_) {
        return false;
    }
    int status = 0;
    // With WNOHANG a child still running gives 0. A match means it was reaped just now, so the
    // status must be stored here.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

ProgramRun ChildProcess::Wait() {
    ProgramRun ran;
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            // Stored so that the destructor does not signal or wait for a process id the system
            // may have given away again.
            status_ = status;
            ran.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Both ways out of the loop have set the status. Exit status 3 gives 3; a death by signal or a
    // timeout gives -1.
    ran.status = !ran.timedOut && WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
    ran.out = ReadTextFile(io_ / "out");
    ran.err = ReadTextFile(err_);
    return ran;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && Running()) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(io_, ignored);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const ProcessOptions& options) {
    ChildProcess child(program, arguments, options);
    return child.Wait();
}

}  // namespace kelvra::testing
