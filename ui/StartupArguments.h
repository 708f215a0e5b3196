// What kelvra-admin is asked to do by its command line, decided before the
// window is made.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "CommandLine.h"

namespace kelvra {

// `arguments` as QCoreApplication gives them (program first, Qt's own
// options already taken out): none, one directory, --help or --version.
form::Startup ParseStartupArguments(const QStringList& arguments);

// Asks for the server's directory with a folder chooser; none when the
// user cancels.
std::optional<QString> AskForServerDirectory();

// Whether a window can be shown at all: an X server or Wayland compositor
// that takes a connection, or a platform asked for (-platform,
// QT_QPA_PLATFORM). Qt aborts without one.
bool DesktopAvailable(int argc, char** argv);

// Standard error's text for a start without a desktop.
QString NoDesktopText();

}  // namespace kelvra
