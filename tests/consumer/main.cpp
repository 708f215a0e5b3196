// consumer DIR: patches DIR/qwprogs.dat and checks the first line's slot.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "patch/WelcomePatch.h"

// Makes DIR the current directory, because the patch is given no path, then finds the message
// area, patches five lines and compares the first slot with LayOutLine("one"). Exits with 2 on a
// wrong argument count, 1 on a mismatch and 0 on a match.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    const std::int32_t marker = kelvra::LocateMessageArea();
    kelvra::PatchWelcomeMessage(kelvra::WelcomeMessage{{"one", "two", "three", "four", "five"}});
    std::ifstream in(kelvra::GameLogicFileName, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The marker was found before patching, so this also needs the area not to move.
    const auto slot = bytes.substr(static_cast<std::size_t>(marker) + kelvra::MessageAreaOffset,
                                   kelvra::MessageLineWidth);
    if (slot != kelvra::LayOutLine("one")) {
        std::fprintf(stderr, "first slot holds \"%s\"\n", slot.c_str());
        return 1;
    }
    std::puts("patched");
    return 0;
}
