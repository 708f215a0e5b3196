// The program's entry on a POSIX system, whose arguments are bytes already.
#include <csignal>
#include <string>
#include <vector>

#include "Command.h"

int main(int argc, char** argv) {
    // A pipe whose reader went away fails the write (EPIPE), told as any
    // failed output, instead of ending the process with no word.
    std::signal(SIGPIPE, SIG_IGN);
    return kelvra::welcome::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
