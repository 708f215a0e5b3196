#include "StartupArguments.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "QtText.h"

namespace kelvra {
namespace {

QString Usage() {
    return QStringLiteral(
        "Uso: kelvra-admin [DIRETÓRIO]\n"
        "Abre a janela que altera a mensagem de boas-vindas do qwprogs.dat do DIRETÓRIO\n"
        "(o padrão é o diretório atual).\n"
        "\n"
        "  -h, --help   mostra esta ajuda\n"
        "  --version    mostra a versão\n"
        "\n"
        "Opções do Qt, como -platform e -style, também são aceitas.\n"
        "Sem área de trabalho, use kelvra-welcome (veja \"man kelvra-welcome\").\n");
}

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

StartupRequest ParseStartupArguments(const QStringList& arguments) {
    std::vector<std::u16string> given;
    for (const QString& argument : arguments.mid(1)) {
        given.push_back(argument.toStdU16String());
    }
    const form::Startup startup = form::ParseCommandLine(given);
    switch (startup.kind) {
        case form::Startup::Kind::Help:
            return {StartupRequest::Kind::Print, Usage()};
        case form::Startup::Kind::Version:
            return {StartupRequest::Kind::Print, AsQString(startup.text)};
        case form::Startup::Kind::Refuse:
            return {StartupRequest::Kind::Refuse, AsQString(startup.text)};
        case form::Startup::Kind::OpenWindow:
            break;
    }
    return {StartupRequest::Kind::OpenWindow, AsQString(startup.text)};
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
