#include "StartupArguments.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Version.h"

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
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("DIRETÓRIO"), QString());
    const auto refuse = [](const QString& why) {
        return StartupRequest{
            StartupRequest::Kind::Refuse,
            QStringLiteral("kelvra-admin: %1\nVeja \"kelvra-admin --help\".\n").arg(why)};
    };
    if (!parser.parse(arguments)) {
        return refuse(parser.errorText());
    }
    if (parser.isSet(help)) {
        return {StartupRequest::Kind::Print, Usage()};
    }
    if (parser.isSet(version)) {
        return {StartupRequest::Kind::Print,
                QStringLiteral("kelvra-admin %1\n").arg(QString::fromLatin1(Version))};
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        return refuse(QStringLiteral("um só diretório, não %1 argumentos.").arg(positional.size()));
    }
    if (positional.size() == 1) {
        const QFileInfo directory(positional.front());
        if (!directory.isDir()) {
            return refuse(QStringLiteral("%1: não é um diretório.").arg(positional.front()));
        }
        return {StartupRequest::Kind::OpenWindow, directory.absoluteFilePath()};
    }
    return {};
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
