#include "StartupArguments.h"

#include <QDir>
#include <QFileDialog>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QtText.h"

namespace kelvra {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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

// QGuiApplication's and QApplication's own options, which a
// QCoreApplication (the start without a desktop) leaves in place: the
// ones that take a value, then the ones that do not.
constexpr std::array QtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "title"};
constexpr std::array QtFlags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The name of a Qt option as written ("-style", "--style", "-style=x"),
// else empty.
std::string_view QtOptionName(std::string_view argument) {
    if (!argument.starts_with('-') || argument == "-" || argument == "--") {
        return {};
    }
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

bool IsOneOf(std::string_view name, std::span<const char* const> names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* known) { return name == known; });
}

}  // namespace

form::Startup ParseStartupArguments(const QStringList& arguments) {
    std::vector<std::u16string> given;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
        const std::string_view name = QtOptionName(argument);
        if (IsOneOf(name, QtOptionsWithValue)) {
            // Its value follows unless written with "=".
            if (argument.find('=') == std::string::npos) {
                ++i;
            }
            continue;
        }
        if (IsOneOf(name, QtFlags)) {
            continue;
        }
        if (argument == "--") {
            // After "--", Qt takes nothing: the rest is the program's.
            for (; i < arguments.size(); ++i) {
                given.push_back(arguments[i].toStdU16String());
            }
            break;
        }
        given.push_back(arguments[i].toStdU16String());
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

void DesktopProbe::CloseConnection::operator()(xcb_connection_t* connection) const noexcept {
    xcb_disconnect(connection);
}

DesktopProbe::DesktopProbe(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QtOptionName(argv[i]) == "platform") {
            available_ = true;
            return;
        }
    }
    // A platform asked for by name is taken at its word.
    if (IsSet("QT_QPA_PLATFORM")) {
        available_ = true;
        return;
    }
    // A display named but gone (after ssh or su, say) counts as none: Qt
    // would abort on it.
    if (IsSet("DISPLAY")) {
        x_.reset(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(x_.get()) == 0) {
            available_ = true;
            return;
        }
        x_.reset();
    }
    available_ = WaylandCompositorReachable();
}

QString NoDesktopText() {
    return QStringLiteral(
        "kelvra-admin: a janela precisa de uma área de trabalho (X11 ou Wayland), e nenhuma foi "
        "encontrada.\n"
        "Por SSH, entre com \"ssh -X\" para ver a janela aqui; num servidor sem área de trabalho, "
        "use kelvra-welcome (veja \"man kelvra-welcome\").\n");
}

}  // namespace kelvra
