// How much the patch costs over the floor it cannot go below: reading the
// whole file once, and, for the marker search alone, one memchr pass over
// the same bytes. Prints the ratios and the peak memory of a patch at the end.
//
// kelvra-bench [DIR] [benchmark flags]: the sample files go to DIR
// (default: the current directory), 1 GiB and a bit more of disk.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FileLayer.h"
#include "SampleGameFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;
constexpr std::size_t GiB = 1024 * MiB;
constexpr std::size_t MarkerDistanceFromEnd = 4 * KiB;
// Medians of this many runs, since single reads of a large file vary widely.
constexpr int Repetitions = 5;

struct Size {
    const char* name;
    std::size_t bytes;
};
constexpr Size Sizes[] = {{"256KiB", 256 * KiB}, {"64MiB", 64 * MiB}, {"1GiB", GiB}};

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

// Open, read whole, close: what any reader of the file must do.
void ReadWhole() {
    kelvra::GameFile file(kelvra::PosixCalls(), kelvra::GameLogicFileName);
    const auto length = static_cast<std::size_t>(file.Length());
    const auto buffer = std::make_unique_for_overwrite<std::byte[]>(length);
    file.ReadExactly({buffer.get(), length});
    file.Close();
    benchmark::DoNotOptimize(buffer.get());
}

// Remembers each benchmark's median real time per iteration for the ratios.
class Recorder : public benchmark::ConsoleReporter {
  public:
    Recorder() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.aggregate_name == "median") {
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Peak resident memory that one patch adds, measured in a fresh child.
long PatchPeakKiB(const fs::path& dir) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        fs::current_path(dir);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        kelvra::PatchWelcomeMessage(Message);
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss;
        const ssize_t ignored = ::write(channel[1], &grown, sizeof grown);
        static_cast<void>(ignored);
        ::_exit(0);
    }
    ::close(channel[1]);
    long grown = -1;
    if (::read(channel[0], &grown, sizeof grown) != sizeof grown) {
        grown = -1;
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return grown;
}

}  // namespace

int main(int argc, char** argv) {
    const bool dirGiven = argc > 1 && argv[1][0] != '-';
    const fs::path root = fs::absolute(dirGiven ? argv[1] : ".") / "kelvra-bench";
    if (dirGiven) {
        // The rest are Google Benchmark's own flags.
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    benchmark::Initialize(&argc, argv);

    for (const auto& size : Sizes) {
        WriteSample(root / size.name, size.bytes);
    }
    std::map<std::string, long> peakKiB;
    for (const auto& size : Sizes) {
        peakKiB[size.name] = PatchPeakKiB(root / size.name);
    }

    for (const auto& size : Sizes) {
        const fs::path dir = root / size.name;
        benchmark::RegisterBenchmark((std::string("ReadWhole/") + size.name).c_str(),
                                     [dir](benchmark::State& state) {
                                         fs::current_path(dir);
                                         for (auto _ : state) {
                                             ReadWhole();
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("PatchWelcomeMessage/") + size.name).c_str(),
                                     [dir](benchmark::State& state) {
                                         fs::current_path(dir);
                                         for (auto _ : state) {
                                             kelvra::PatchWelcomeMessage(Message);
                                         }
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0)
            ->Repetitions(Repetitions)
            ->ReportAggregatesOnly(true)
            ->UseRealTime();
    }

    // The search alone, in memory: the buffer lacks byte 0, so memchr for it
    // reads every byte, as the search must.
    auto buffer = MarkerNearTheEnd(64 * MiB);
    for (auto& byte : buffer) {
        byte = byte == std::byte{0} ? std::byte{1} : byte;
    }
    benchmark::RegisterBenchmark(
        "MemchrFloor/64MiB",
        [&buffer](benchmark::State& state) {
            for (auto _ : state) {
                benchmark::DoNotOptimize(std::memchr(buffer.data(), 0, buffer.size()));
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("FindMessageMarker/64MiB",
                                 [&buffer](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const auto found = kelvra::FindMessageMarker(buffer);
                                         if (found != buffer.size() - MarkerDistanceFromEnd) {
                                             state.SkipWithError("wrong marker offset");
                                         }
                                         benchmark::DoNotOptimize(found);
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repetitions)
        ->ReportAggregatesOnly(true);

    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();

    const auto ratio = [&](const std::string& over, const std::string& base) {
        const auto a = recorder.seconds.find(over);
        const auto b = recorder.seconds.find(base);
        return a == recorder.seconds.end() || b == recorder.seconds.end() ? 0.0
                                                                          : a->second / b->second;
    };
    std::printf("\n%-34s %8s %8s\n", "ratio", "measured", "goal");
    for (const auto& size : Sizes) {
        std::printf("%-34s %8.3f %8s\n", (std::string("patch / read whole, ") + size.name).c_str(),
                    ratio(std::string("PatchWelcomeMessage/") + size.name,
                          std::string("ReadWhole/") + size.name),
                    size.bytes >= 64 * MiB ? "1.15" : "-");
    }
    std::printf("%-34s %8.3f %8s\n", "search / memchr floor, 64MiB",
                ratio("FindMessageMarker/64MiB", "MemchrFloor/64MiB"), "1.5");
    std::printf("\n%-34s %12s %12s\n", "peak memory of one patch", "grown KiB", "limit KiB");
    for (const auto& size : Sizes) {
        std::printf("%-34s %12ld %12zu\n", size.name, peakKiB[size.name],
                    (size.bytes + 4 * MiB) / KiB);
    }
    fs::remove_all(root);
    return 0;
}
