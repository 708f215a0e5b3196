// How a patch compares with its floors, on the same files in the same run:
// kelvra-welcome set on a file of a real qwprogs.dat's size against a
// program that links the core alone, the core on a large file against the
// plain C read-whole + memmem, and the picture against reading its two
// lumps. Every ratio comes from pairs: the operations are timed one after
// another within one loop, in an order that rotates every round, and each
// round gives one ratio per pair; the table shows the median ratio and the
// middle half's range. Timings on shared machines drift; ratios taken side
// by side do not drift with them.
//
// kelvra-bench [--quick] [DIR]: the sample files go to DIR (default: the
// current directory), 100 MiB of disk; --quick runs a few rounds of each,
// to see the benchmark work.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "BenchPrograms.h"
#include "GameData.h"
#include "GameView.h"
#include "Picture.h"
#include "ReadWholeFloor.h"
#include "SampleGameFile.h"
#include "WelcomePatch.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using kelvra::bench::ReadWholeAndFind;

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;
constexpr std::size_t MarkerDistanceFromEnd = 4 * KiB;

const kelvra::WelcomeMessage Message{{"", "Bem-vindo!", "", "", ""}};

// A sample of `bytes` bytes whose marker lies near the end, the slowest
// case for a forward scan.
std::vector<std::byte> MarkerNearTheEnd(std::size_t bytes) {
    return kelvra::MakeSampleGameFile(
        {.fillerBefore = bytes - MarkerDistanceFromEnd,
         .fillerAfter = MarkerDistanceFromEnd - kelvra::MessageAreaEnd,
         .message = Message});
}

void WriteSample(const fs::path& dir, std::size_t bytes) {
    fs::create_directories(dir);
    fs::remove(dir / kelvra::GameLogicFileName);
    kelvra::WriteNewFile(dir / kelvra::GameLogicFileName, MarkerNearTheEnd(bytes));
}

// Runs a program in the current directory with its output thrown away and
// fails unless it succeeds.
void RunProcess(std::vector<std::string> arguments, bool toDevNull = true) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (toDevNull) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("failed: " + arguments.front());
    }
}

struct Operation {
    std::string name;
    std::function<void()> run;
};

struct Row {
    std::string measure;
    std::string project;
    std::string floor;
    double projectMs;
    double floorMs;
    double ratio;
    double low;
    double high;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The project's operation `ops[0]` against each of the others, `rounds`
// times, the order rotated each round. One row per other operation.
std::vector<Row> Pairs(const std::string& measure, const std::vector<Operation>& ops, int rounds) {
    using Clock = std::chrono::steady_clock;
    std::vector<std::vector<double>> seconds(ops.size());
    for (const auto& op : ops) {
        op.run();  // warm the page cache and the code
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < ops.size(); ++k) {
            const std::size_t which = (static_cast<std::size_t>(round) + k) % ops.size();
            const auto start = Clock::now();
            ops[which].run();
            seconds[which].push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    std::vector<Row> rows;
    for (std::size_t other = 1; other < ops.size(); ++other) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            ratios.push_back(seconds[0][round] / seconds[other][round]);
        }
        std::sort(ratios.begin(), ratios.end());
        const std::size_t quarter = ratios.size() / 4;
        rows.push_back({measure, ops[0].name, ops[other].name, Median(seconds[0]) * 1e3,
                        Median(seconds[other]) * 1e3, Median(ratios), ratios[quarter],
                        ratios[ratios.size() - 1 - quarter]});
    }
    return rows;
}

// Where a pack's two lumps lie.
struct PackLayout {
    long glyphs = 0;
    long palette = 0;
};

// A pack as a server has one: 18 MB of maps first, then gfx.wad (its
// conchars) and gfx/palette.lmp.
PackLayout WriteEighteenMegabytePack(const fs::path& path) {
    const auto little = [](std::uint32_t value) {
        std::string bytes(4, '\0');
        for (int index = 0; index < 4; ++index) {
            bytes[index] = static_cast<char>(value >> (8 * index));
        }
        return bytes;
    };
    const std::string filler(18 * MiB, '\x01');
    const std::string glyphs(kelvra::FontPixels, '\x02');
    std::string wadName("conchars");
    wadName.resize(16, '\0');
    const std::string wad = "WAD2" + little(1) + little(12 + glyphs.size()) + glyphs + little(12) +
                            little(glyphs.size()) + little(glyphs.size()) +
                            std::string("\x44\0\0\0", 4) + wadName;
    std::string palette(kelvra::PaletteBytes, '\x03');
    std::string directory;
    std::string data;
    for (const auto& [name, bytes] :
         {std::pair<std::string, const std::string*>{"maps/e1m1.bsp", &filler},
          {"gfx.wad", &wad},
          {"gfx/palette.lmp", &palette}}) {
        std::string field = name;
        field.resize(56, '\0');
        directory += field + little(12 + data.size()) + little(bytes->size());
        data += *bytes;
    }
    std::ofstream out(path, std::ios::binary);
    out << "PACK" << little(12 + data.size()) << little(directory.size()) << data << directory;
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return {static_cast<long>(12 + filler.size() + 12),
            static_cast<long>(12 + filler.size() + wad.size())};
}

void ReadTwoLumps(const std::string& path, const PackLayout& layout) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> glyphs(kelvra::FontPixels);
    std::vector<char> palette(kelvra::PaletteBytes);
    const bool read = file >= 0 &&
                      ::pread(file, glyphs.data(), glyphs.size(), layout.glyphs) ==
                          static_cast<ssize_t>(glyphs.size()) &&
                      ::pread(file, palette.data(), palette.size(), layout.palette) ==
                          static_cast<ssize_t>(palette.size());
    if (file >= 0) {
        ::close(file);
    }
    if (!read || glyphs[0] != '\x02' || palette[0] != '\x03') {
        throw std::runtime_error("cannot read the lumps of " + path);
    }
}

void CheckFound(long at, std::size_t size) {
    if (at != static_cast<long>(size - MarkerDistanceFromEnd)) {
        throw std::runtime_error("the floor found the marker at the wrong place");
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool quick = false;
    fs::path where = ".";
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--quick") {
            quick = true;
        } else {
            where = argv[i];
        }
    }
    const fs::path root = fs::absolute(where) / "kelvra-bench";
    std::vector<Row> rows;

    try {
        // The command a user waits for, on a file of a real qwprogs.dat's
        // size, writing every round (its lines alternate, or it would find
        // nothing to change), against the core alone writing the same
        // alternating lines.
        {
            const fs::path dir = root / "512KiB";
            WriteSample(dir, 512 * KiB);
            fs::current_path(dir);
            int round = 0;
            int floorRound = 0;
            std::vector<Operation> set = {
                {"kelvra-welcome set",
                 [&] {
                     RunProcess({kelvra::bench::WelcomeProgram, "set", "-q", "",
                                 ++round % 2 == 0 ? "Bem-vindo!" : "Boas-vindas!"});
                 }},
                {"kelvra-bench-patch",
                 [&] {
                     RunProcess({kelvra::bench::CorePatchProgram,
                                 ++floorRound % 2 == 0 ? "Bem-vindo!" : "Boas-vindas!"});
                 }},
            };
            for (auto& row : Pairs("512 KiB, set", set, quick ? 5 : 61)) {
                rows.push_back(row);
            }
        }
        // A large file, inside this process, against the plain C way.
        {
            const std::size_t size = 64 * MiB;
            const fs::path dir = root / "64MiB";
            WriteSample(dir, size);
            fs::current_path(dir);
            const std::string file = (dir / kelvra::GameLogicFileName).string();
            std::vector<Operation> ops = {
                {"PatchWelcomeMessage", [] { kelvra::PatchWelcomeMessage(Message); }},
                {"C read whole + memmem",
                 [&] { CheckFound(ReadWholeAndFind(file.c_str()), size); }},
            };
            for (auto& row : Pairs("64 MiB", ops, quick ? 3 : 41)) {
                rows.push_back(row);
            }
        }
        // The picture of a message from a server's 18 MB pack, against
        // reading its two lumps alone at offsets known beforehand: what the
        // search, the directories and the drawing add.
        {
            const fs::path dir = root / "pak";
            fs::create_directories(dir);
            const fs::path pak = dir / "pak0.pak";
            const PackLayout layout = WriteEighteenMegabytePack(pak);
            const std::string pakName = pak.string();
            const std::array<std::string, 5> slots{"\x10KTX\x11 \xc2\xe5\xed", "", "", "", ""};
            std::vector<Operation> ops = {
                {"picture from the pack",
                 [&] {
                     const kelvra::FoundFont found = kelvra::FindConsoleFont(dir.string(), pakName);
                     if (!found.warnings.empty()) {
                         throw std::runtime_error(found.warnings.front());
                     }
                     kelvra::EncodePng(
                         kelvra::DrawMessage(slots, found.font, kelvra::GameClient::Ezquake, 2));
                 }},
                {"pread the two lumps", [&] { ReadTwoLumps(pakName, layout); }},
            };
            for (auto& row : Pairs("picture, 18 MB pak", ops, quick ? 5 : 101)) {
                rows.push_back(row);
            }
            // The reading alone: directories and lumps, never the maps.
            ops.front() = {
                "font from the pack", [&] {
                    if (!kelvra::FindConsoleFont(dir.string(), pakName).warnings.empty()) {
                        throw std::runtime_error("no font in " + pakName);
                    }
                }};
            for (auto& row : Pairs("font, 18 MB pak", ops, quick ? 5 : 101)) {
                rows.push_back(row);
            }
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "kelvra-bench: %s\n", failure.what());
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(root);
        return 1;
    }

    std::printf("%-24s %-22s %10s %-22s %10s %7s  %s\n", "measure", "project", "ms",
                "floor or peer", "ms", "ratio", "spread (middle half)");
    for (const auto& row : rows) {
        std::printf("%-24s %-22s %10.3f %-22s %10.3f %7.3f  %.3f-%.3f\n", row.measure.c_str(),
                    row.project.c_str(), row.projectMs, row.floor.c_str(), row.floorMs, row.ratio,
                    row.low, row.high);
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(root);
    return 0;
}
