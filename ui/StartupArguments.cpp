#include "StartupArguments.h"

#include <QDir>
#include <QFileDialog>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "QtText.h"

namespace kelvra {
namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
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
    if (IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY")) {
        return true;
    }
    // A compositor may be there without saying so in the environment.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ignored;
    return runtime != nullptr &&
           std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ignored);
}

QString NoDesktopText() {
    return QStringLiteral(
        "kelvra-admin: a janela precisa de uma área de trabalho (X11 ou Wayland), e nenhuma foi "
        "encontrada.\n"
        "Por SSH, entre com \"ssh -X\" para ver a janela aqui; num servidor sem área de trabalho, "
        "use kelvra-welcome (veja \"man kelvra-welcome\").\n");
}

}  // namespace kelvra
