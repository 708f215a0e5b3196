// What kelvra-admin is asked to do by its command line, decided before the
// window is made.
#pragma once

#include <QString>
#include <QStringList>

namespace kelvra {

struct StartupRequest {
    enum class Kind { OpenWindow, Print, Refuse };
    Kind kind = Kind::OpenWindow;
    // OpenWindow: the directory to work in, empty for the current one.
    // Print: the text for standard output. Refuse: why, for standard error.
    QString text;
};

// `arguments` as QCoreApplication gives them (program first, Qt's own
// options already taken out): none, one directory, --help or --version.
StartupRequest ParseStartupArguments(const QStringList& arguments);

// Whether a window can be shown at all: a display or Wayland socket, or a
// platform asked for (-platform, QT_QPA_PLATFORM). Qt aborts without one.
bool DesktopAvailable(int argc, char** argv);

// Standard error's text for a start without a desktop.
QString NoDesktopText();

}  // namespace kelvra
