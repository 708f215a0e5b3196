// kelvra-welcome.exe as a Windows user opens it from Explorer: in a console
// of its own, which Wine makes a real console only on a display (this runs
// on an X server of its own).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Processes.h"
#include "Programs.h"
#include "SampleGameFile.h"
#include "Support.h"

namespace kelvra {
namespace {

// Opened with a double-click, alone in a console of its own: it says what
// it is and how to use it, and waits for a key before its console closes.
TEST(DoubleClicked, SaysItIsACommandLineProgramAndWaitsForAKey) {
    const auto run = testing::RunInItsOwnConsole(tests::WelcomeProgram, "kelvra-welcome",
                                                 "Tecle algo para fechar.");
    EXPECT_NE(run.screen.find("kelvra-welcome é um programa de linha de comando"),
              std::string::npos)
        << run.screen;
    EXPECT_NE(run.screen.find("kelvra-admin.exe"), std::string::npos) << run.screen;
    EXPECT_NE(run.screen.find("Tecle algo para fechar."), std::string::npos) << run.screen;
    EXPECT_TRUE(run.stillRunning);
    EXPECT_EQ(run.status, 2);
}

// A "qwprogs.dat", or its folder, dropped on the program in Explorer,
// which starts it with that path in a console of its own: the message is
// shown as show shows it, explained, and kept until a key is pressed. A
// file of another name is no game file: refused, as on a command line.
TEST(Dropped, GameFileOrItsFolderShowsTheMessageAndWaitsForAKey) {
    const testing::ScratchDirectory scratch;
    WriteNewFile(scratch.path() / GameLogicFileName, MakeSampleGameFile({}));
    const std::string folder = scratch.path().string();
    for (const std::string& dropped :
         {folder + "\\qwprogs.dat", folder + "\\QWPROGS.DAT", folder}) {
        SCOPED_TRACE(dropped);
        const auto run = testing::RunInItsOwnConsole(tests::WelcomeProgram, "kelvra-welcome",
                                                     "Tecle algo para fechar.", {dropped});
        EXPECT_NE(run.screen.find("kelvra-welcome é um programa de linha de comando"),
                  std::string::npos)
            << run.screen;
        EXPECT_NE(run.screen.find("Bem-vindo ao servidor Kelvra!"), std::string::npos)
            << run.screen;
        EXPECT_NE(run.screen.find("kelvra-admin.exe"), std::string::npos) << run.screen;
        EXPECT_TRUE(run.stillRunning);
        EXPECT_EQ(run.status, 0);
    }
    const auto other = testing::RunInItsOwnConsole(tests::WelcomeProgram, "kelvra-welcome",
                                                   "Tecle algo", {folder + "\\outro.txt"});
    EXPECT_FALSE(other.stillRunning);
    EXPECT_EQ(other.status, 2);
}

// A "qwprogs.dat" at a drive's root, dropped: that root's, not the drive's
// current folder.
TEST(Dropped, GameFileAtADrivesRootShowsItsMessage) {
    // Started in another folder of that drive, which "C:" alone would name.
    const testing::ScratchDirectory scratch;
    const std::filesystem::path file = "C:\\qwprogs.dat";
    std::filesystem::remove(file);
    WriteNewFile(file, MakeSampleGameFile({}));
    const auto run = testing::RunInItsOwnConsole(tests::WelcomeProgram, "kelvra-welcome",
                                                 "Tecle algo para fechar.", {file.string()});
    std::filesystem::remove(file);
    EXPECT_NE(run.screen.find("Bem-vindo ao servidor Kelvra!"), std::string::npos) << run.screen;
    EXPECT_EQ(run.status, 0);
}

}  // namespace
}  // namespace kelvra
