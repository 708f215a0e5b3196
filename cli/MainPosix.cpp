// The program's entry on a POSIX system, whose arguments are bytes already.
#include <string>
#include <vector>

#include "Command.h"

int main(int argc, char** argv) {
    return kelvra::welcome::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
