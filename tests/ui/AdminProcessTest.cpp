// kelvra-admin's command line, run as a process: what it answers without a
// desktop, what it refuses, and the directory it works in.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "CommandLine.h"
#include "PosixSupport.h"
#include "Programs.h"
#include "Support.h"
#include "Utf.h"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

using Ran = testing::ProgramRun;

class AdminProcess : public ::testing::Test {
  protected:
    // No display, no Wayland socket, no platform asked for: an SSH session.
    std::vector<std::string> Headless() const {
        return {"PATH=/usr/bin:/bin", "LANG=C.UTF-8", "HOME=" + scratch.path().string(),
                "XDG_RUNTIME_DIR=" + runtime.string()};
    }
    void SetUp() override {
        fs::create_directory(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
    }
    Ran Run(const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment) {
        return testing::RunProgram(
            tests::AdminProgram, arguments,
            {.environment = environment, .deadline = std::chrono::seconds(30)});
    }

    testing::ScratchDirectory scratch;
    // An empty runtime directory: no Wayland socket in it.
    fs::path runtime = scratch.path() / "runtime";
};

struct ArgumentsCase {
    const char* name;
    std::vector<std::string> arguments;
    bool offscreen;
    int status;
    std::string out;
    std::string err;
    // Added to the headless environment.
    std::vector<std::string> environment{};
};

// A display no X server of this machine has: none has its socket or its
// lock, whatever else runs beside the tests.
std::string GoneDisplay() {
    for (int number = 149;; ++number) {
        const std::string suffix = std::to_string(number);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + suffix) &&
            !std::filesystem::exists("/tmp/.X" + suffix + "-lock")) {
            return "DISPLAY=:" + suffix;
        }
    }
}

void PrintTo(const ArgumentsCase& row, std::ostream* out) {
    *out << row.name;
}

class AdminArguments : public AdminProcess, public ::testing::WithParamInterface<ArgumentsCase> {};

// The help as the program holds it: what it prints must be that, whole.
const std::string Usage = ToUtf8(form::HelpText);

const std::string NoDesktop =
    "kelvra-admin: a janela precisa de uma área de trabalho (X11 ou Wayland), e nenhuma foi "
    "encontrada.\nPor SSH, entre com \"ssh -X\" para ver a janela aqui; num servidor sem área "
    "de trabalho, use kelvra-welcome (veja \"man kelvra-welcome\").\n";

TEST_P(AdminArguments, AnswerWithoutAWindow) {
    const auto& row = GetParam();
    auto environment = Headless();
    if (row.offscreen) {
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    }
    environment.insert(environment.end(), row.environment.begin(), row.environment.end());
    const Ran ran = Run(row.arguments, environment);
    EXPECT_EQ(ran.status, row.status);
    EXPECT_EQ(ran.out, row.out);
    EXPECT_EQ(ran.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, AdminArguments,
    ::testing::Values(
        ArgumentsCase{"NoDesktop", {}, false, 1, "", NoDesktop},
        // A display named but gone, as after an ssh session or su.
        ArgumentsCase{"GoneX11Display", {}, false, 1, "", NoDesktop, {GoneDisplay()}},
        ArgumentsCase{
            "GoneWaylandSocket", {}, false, 1, "", NoDesktop, {"WAYLAND_DISPLAY=wayland-9"}},
        ArgumentsCase{"HelpWithoutDesktop", {"--help"}, false, 0, Usage, ""},
        ArgumentsCase{"VersionWithoutDesktop", {"--version"}, false, 0, "kelvra-admin 1.0.0\n", ""},
        ArgumentsCase{
            "HelpWithQtsOwnOption", {"-platform", "offscreen", "--help"}, false, 0, Usage, ""},
        // Every spelling Qt takes of its own options, with no desktop.
        ArgumentsCase{"HelpWithQtsOptionsSpelledOtherwise",
                      {"--platform", "offscreen", "-style", "fusion", "--reverse", "--help"},
                      false,
                      0,
                      Usage,
                      ""},
        ArgumentsCase{"VersionWithQtsOptionWithItsValue",
                      {"-style=fusion", "--version"},
                      false,
                      0,
                      "kelvra-admin 1.0.0\n",
                      ""},
        ArgumentsCase{"TwoDirectories",
                      {".", "."},
                      true,
                      2,
                      "",
                      "kelvra-admin: um só diretório, não 2 argumentos.\n"
                      "Veja \"kelvra-admin --help\".\n"},
        // A name the test's own directory does not hold, whatever the
        // machine has elsewhere.
        ArgumentsCase{"NotADirectory",
                      {"nao-existe"},
                      true,
                      2,
                      "",
                      "kelvra-admin: nao-existe: diretório não encontrado.\n"
                      "Veja \"kelvra-admin --help\".\n"},
        ArgumentsCase{"UnknownOption",
                      {"--message", "x"},
                      true,
                      2,
                      "",
                      "kelvra-admin: Opção desconhecida '--message'.\n"
                      "Veja \"kelvra-admin --help\".\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Libraries come from the system's directories only, never from the
// directory the window is started in.
TEST_F(AdminProcess, TakesNoLibraryFromTheDirectoryItStartsIn) {
    for (const char* name : {"libc.so.6", "libQt6Core.so.6"}) {
        std::ofstream(name) << "not a library\n";
    }
    const Ran ran = Run({"--version"}, Headless());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out.rfind("kelvra-admin ", 0), 0u) << ran.out;
}

// kelvra-admin DIR works in DIR, exactly as if started there.
TEST_F(AdminProcess, WorksInTheDirectoryNamed) {
    const fs::path server = scratch.path() / "server dir";
    fs::create_directory(server);
    auto environment = Headless();
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    testing::ChildProcess window(tests::AdminProgram, {server.string()},
                                 {.environment = environment});
    std::error_code error;
    fs::path cwd;
    for (int tries = 0; tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cwd = fs::read_symlink("/proc/" + std::to_string(window.pid()) + "/cwd", error);
        if (!error && cwd == fs::canonical(server)) {
            break;
        }
    }
    // Still running: the window is up. The object ends it.
    EXPECT_TRUE(window.Running());
    EXPECT_EQ(cwd, fs::canonical(server));
}

}  // namespace
}  // namespace kelvra
