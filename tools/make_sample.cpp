// kelvra-make-sample [DIR]: writes a synthetic "qwprogs.dat" into DIR (the
// current directory by default) to try the tool on. Never replaces a file.
#include <exception>
#include <filesystem>
#include <iostream>

#include "SampleGameFile.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: kelvra-make-sample [DIR]\n";
        return 2;
    }
    const std::filesystem::path dir = argc == 2 ? argv[1] : ".";
    const auto path = dir / kelvra::GameLogicFileName;
    try {
        kelvra::WriteNewFile(path, kelvra::MakeSampleGameFile({}));
    } catch (const std::exception& failure) {
        std::cerr << "kelvra-make-sample: " << failure.what() << '\n';
        return 1;
    }
    std::cout << "wrote " << path.string() << '\n';
    return 0;
}
