// kelvra-admin [DIR]: changes the welcome message in the "qwprogs.dat" of
// DIR, by default the current directory.
#include <unistd.h>

#include <QApplication>

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "Application.h"
#include "CommandLine.h"
#include "QtText.h"
#include "StartupArguments.h"
#include "Unit1.h"

namespace {

// Prints what `startup` asks for; the exit status, or -1 to open the window.
// `inABox`: a refusal shows in a box too.
int Answer(const kelvra::form::Startup& startup, bool inABox = false) {
    switch (startup.kind) {
        case kelvra::form::Startup::Kind::Help:
        case kelvra::form::Startup::Kind::Version:
            kelvra::WriteText(stdout, kelvra::AsQString(startup.text));
            return 0;
        case kelvra::form::Startup::Kind::Refuse:
            kelvra::TellRefusal(kelvra::AsQString(startup.text), inABox);
            return 2;
        case kelvra::form::Startup::Kind::OpenWindow:
        case kelvra::form::Startup::Kind::AskForDirectory:
            break;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<kelvra::DesktopProbe> desktop(std::in_place, argc, argv);
    if (!desktop->available()) {
        // QApplication would abort without a display: answer what needs
        // none, then say why there is no window.
        const QCoreApplication application(argc, argv);
        const kelvra::TQtTextsInPortuguese qtTexts;
        if (const int status = Answer(kelvra::ParseStartupArguments(QCoreApplication::arguments()));
            status >= 0) {
            return status;
        }
        kelvra::WriteText(stderr, kelvra::NoDesktopText());
        return 1;
    }
    QApplication application(argc, argv);
    // Qt holds its own connection now.
    desktop.reset();
    const kelvra::TApplicationSetup setup;
    kelvra::form::Startup startup = kelvra::ParseStartupArguments(QCoreApplication::arguments());
    // Started by the desktop entry (a menu, "Open with") where no terminal
    // shows standard error: a refusal is shown in a box as well.
    const bool refusalsInABox = startup.fromDesktop && ::isatty(STDERR_FILENO) == 0;
    if (startup.kind == kelvra::form::Startup::Kind::AskForDirectory) {
        const auto chosen = kelvra::AskForServerDirectory();
        if (!chosen) {
            return 0;
        }
        // From here on as if the directory had been given.
        startup = kelvra::form::ParseCommandLine(std::vector{chosen->toStdU16String()});
    }
    if (const int status =
            Answer(kelvra::form::EnterStartupDirectory(std::move(startup)), refusalsInABox);
        status >= 0) {
        return status;
    }
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
