// kelvra-bench-patch [LINE]: one PatchWelcomeMessage of the qwprogs.dat in
// the current directory, LINE (or "Bem-vindo!") as its second line: the
// floor of kelvra-welcome set, a process of its own that links the core
// and nothing else, statically, so that it loads no shared library.
#include <cstdio>
#include <exception>

#include "WelcomePatch.h"

int main(int argc, char** argv) {
    try {
        kelvra::PatchWelcomeMessage(
            kelvra::WelcomeMessage{{"", argc > 1 ? argv[1] : "Bem-vindo!", "", "", ""}});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kelvra-bench-patch: %s\n", failure.what());
        return 1;
    }
    return 0;
}
