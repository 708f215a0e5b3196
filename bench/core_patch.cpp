// kelvra-bench-patch: one PatchWelcomeMessage of the qwprogs.dat in the
// current directory, as a process of its own linking nothing but the core.
#include <cstdio>
#include <exception>

#include "WelcomePatch.h"

int main() {
    try {
        kelvra::PatchWelcomeMessage(kelvra::WelcomeMessage{{"", "Bem-vindo!", "", "", ""}});
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kelvra-bench-patch: %s\n", failure.what());
        return 1;
    }
    return 0;
}
