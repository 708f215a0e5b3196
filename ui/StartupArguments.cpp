#include "StartupArguments.h"

#include <QDir>
#include <QFileDialog>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "QtText.h"

namespace kelvra {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether the X server of $DISPLAY takes a connection.
bool XServerReachable() {
    if (!IsSet("DISPLAY")) {
        return false;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// Whether a compositor listens on $WAYLAND_DISPLAY's socket (by default
// wayland-0 in $XDG_RUNTIME_DIR), as a Wayland client finds it.
bool WaylandCompositorReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    std::string path = display != nullptr && *display != '\0' ? display : "wayland-0";
    if (!path.starts_with('/')) {
        if (runtime == nullptr || *runtime == '\0') {
            return false;
        }
        path = std::string(runtime) + "/" + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    const bool reachable =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return reachable;
}

}  // namespace

form::Startup ParseStartupArguments(const QStringList& arguments) {
    std::vector<std::u16string> given;
    for (const QString& argument : arguments.mid(1)) {
        given.push_back(argument.toStdU16String());
    }
    return form::ParseCommandLine(given);
}

std::optional<QString> AskForServerDirectory() {
    QFileDialog chooser(nullptr, AsQString(form::AskForDirectoryTitle), QDir::homePath());
    chooser.setObjectName(QStringLiteral("AskForServerDirectory"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chooser.selectedFiles().front();
}

bool DesktopAvailable(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0) {
            return true;
        }
    }
    // A platform asked for by name is taken at its word.
    if (IsSet("QT_QPA_PLATFORM")) {
        return true;
    }
    // A display named but gone (after ssh or su, say) counts as none: Qt
    // would abort on it.
    return XServerReachable() || WaylandCompositorReachable();
}

QString NoDesktopText() {
    return QStringLiteral(
        "kelvra-admin: a janela precisa de uma área de trabalho (X11 ou Wayland), e nenhuma foi "
        "encontrada.\n"
        "Por SSH, entre com \"ssh -X\" para ver a janela aqui; num servidor sem área de trabalho, "
        "use kelvra-welcome (veja \"man kelvra-welcome\").\n");
}

}  // namespace kelvra
