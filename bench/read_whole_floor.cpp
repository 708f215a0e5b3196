// kelvra-bench-floor FILE: ReadWholeAndFind as a process of its own.
#include <cstdio>

#include "ReadWholeFloor.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const long at = kelvra::bench::ReadWholeAndFind(argv[1]);
    std::printf("%ld\n", at);
    return at >= 0 ? 0 : 1;
}
