// kelvra-admin's command line, run as a process: what it answers without a
// desktop, what it refuses, and the directory it works in.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "PosixSupport.h"
#include "Programs.h"
#include "Support.h"

namespace kelvra {
namespace {

namespace fs = std::filesystem;

using Ran = testing::ProgramRun;
using testing::ReadTextFile;

// Starts kelvra-admin with `arguments` and exactly `environment`.
pid_t Start(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            const fs::path& io) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (io / "out").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (io / "err").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(tests::AdminProgram)};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& variable : environment) {
        envp.push_back(const_cast<char*>(variable.c_str()));
    }
    envp.push_back(nullptr);
    pid_t child = -1;
    const int failed =
        posix_spawn(&child, tests::AdminProgram, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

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
        const pid_t child = Start(arguments, environment, scratch.path());
        int status = 0;
        ::waitpid(child, &status, 0);
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadTextFile(scratch.path() / "out"),
                ReadTextFile(scratch.path() / "err")};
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
};

void PrintTo(const ArgumentsCase& row, std::ostream* out) {
    *out << row.name;
}

class AdminArguments : public AdminProcess, public ::testing::WithParamInterface<ArgumentsCase> {};

const std::string Usage =
    "Uso: kelvra-admin [DIRETÓRIO]\n"
    "Abre a janela que altera a mensagem de boas-vindas do qwprogs.dat do DIRETÓRIO\n"
    "(o padrão é o diretório atual).\n\n"
    "  -h, --help   mostra esta ajuda\n"
    "  --version    mostra a versão\n\n"
    "Opções do Qt, como -platform e -style, também são aceitas.\n"
    "Sem área de trabalho, use kelvra-welcome (veja \"man kelvra-welcome\").\n";

TEST_P(AdminArguments, AnswerWithoutAWindow) {
    const auto& row = GetParam();
    auto environment = Headless();
    if (row.offscreen) {
        environment.push_back("QT_QPA_PLATFORM=offscreen");
    }
    const Ran ran = Run(row.arguments, environment);
    EXPECT_EQ(ran.status, row.status);
    EXPECT_EQ(ran.out, row.out);
    EXPECT_EQ(ran.err, row.err);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, AdminArguments,
    ::testing::Values(
        ArgumentsCase{"NoDesktop",
                      {},
                      false,
                      1,
                      "",
                      "kelvra-admin: a janela precisa de uma área de trabalho (X11 ou Wayland), "
                      "e nenhuma foi encontrada.\nPor SSH, entre com \"ssh -X\" para ver a janela "
                      "aqui; num servidor sem área de trabalho, use kelvra-welcome (veja \"man "
                      "kelvra-welcome\").\n"},
        ArgumentsCase{"HelpWithoutDesktop", {"--help"}, false, 0, Usage, ""},
        ArgumentsCase{"VersionWithoutDesktop", {"--version"}, false, 0, "kelvra-admin 1.0.0\n", ""},
        ArgumentsCase{
            "HelpWithQtsOwnOption", {"-platform", "offscreen", "--help"}, false, 0, Usage, ""},
        ArgumentsCase{"TwoDirectories",
                      {".", "."},
                      true,
                      2,
                      "",
                      "kelvra-admin: um só diretório, não 2 argumentos.\n"
                      "Veja \"kelvra-admin --help\".\n"},
        ArgumentsCase{"NotADirectory",
                      {"/nonexistent"},
                      true,
                      2,
                      "",
                      "kelvra-admin: /nonexistent: não é um diretório.\n"
                      "Veja \"kelvra-admin --help\".\n"},
        ArgumentsCase{"UnknownOption",
                      {"--message", "x"},
                      true,
                      2,
                      "",
                      "kelvra-admin: Opção desconhecida 'message'.\n"
                      "Veja \"kelvra-admin --help\".\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// kelvra-admin DIR works in DIR, exactly as if started there.
TEST_F(AdminProcess, WorksInTheDirectoryNamed) {
    const fs::path server = scratch.path() / "server dir";
    fs::create_directory(server);
    auto environment = Headless();
    environment.push_back("QT_QPA_PLATFORM=offscreen");
    const pid_t window = Start({server.string()}, environment, scratch.path());
    ASSERT_GT(window, 0);
    std::error_code error;
    fs::path cwd;
    for (int tries = 0; tries < 100; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cwd = fs::read_symlink("/proc/" + std::to_string(window) + "/cwd", error);
        if (!error && cwd == fs::canonical(server)) {
            break;
        }
    }
    // Still running: the window is up.
    int status = 0;
    EXPECT_EQ(::waitpid(window, &status, WNOHANG), 0) << ReadTextFile(scratch.path() / "err");
    ::kill(window, SIGTERM);
    ::waitpid(window, &status, 0);
    EXPECT_EQ(cwd, fs::canonical(server));
}

}  // namespace
}  // namespace kelvra
