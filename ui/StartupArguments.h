// What kelvra-admin is asked to do by its command line, decided before the
// window is made.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "CommandLine.h"

struct xcb_connection_t;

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
//
// The X server's probe connection stays open while the object lives: were
// it the server's only client, closing it would reset the server just as
// Qt connects (a bare Xvfb, a kiosk's display), and Qt would abort. Keep
// the object until Qt has its own connection.
class DesktopProbe {
  public:
    DesktopProbe(int argc, char** argv);
    bool available() const noexcept { return available_; }

  private:
    struct CloseConnection {
        void operator()(xcb_connection_t* connection) const noexcept;
    };
    std::unique_ptr<xcb_connection_t, CloseConnection> x_;
    bool available_ = false;
};

// Standard error's text for a start without a desktop.
QString NoDesktopText();

}  // namespace kelvra
