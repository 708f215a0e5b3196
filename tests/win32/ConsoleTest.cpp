// kelvra-welcome.exe as a Windows user opens it from Explorer: in a console
// of its own, which Wine makes a real console only on a display (this runs
// on an X server of its own).
#include <gtest/gtest.h>

#include <string>

#include "Processes.h"
#include "Programs.h"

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

}  // namespace
}  // namespace kelvra
