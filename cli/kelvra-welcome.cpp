// kelvra-welcome: shows or changes the welcome message in a "qwprogs.dat"
// from a terminal, for servers without a desktop. The window's companion:
// the same core, the same character rule, the same failure texts.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

#include "Command.h"
#include "Version.h"

namespace {

using namespace kelvra::welcome;

QString Usage() {
    return QStringLiteral(
        "Uso: kelvra-welcome COMANDO [OPÇÕES]\n"
        "Mostra ou altera a mensagem de boas-vindas do qwprogs.dat de um servidor QuakeWorld.\n"
        "\n"
        "Comandos:\n"
        "  show   mostra as cinco linhas da mensagem\n"
        "  set    grava até cinco linhas, cada uma centrada em 40 colunas\n"
        "\n"
        "Opções:\n"
        "  -h, --help   mostra esta ajuda\n"
        "  --version    mostra a versão\n"
        "\n"
        "\"kelvra-welcome COMANDO --help\" descreve as opções de cada comando.\n");
}

int Run(const QStringList& arguments) {
    const QString command = arguments.value(1);
    // The command's parser sees its own name first, as a program name.
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("show")) {
        return Show(rest);
    }
    if (command == QStringLiteral("set")) {
        return Set(rest);
    }
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")) {
        Print(Usage());
        return Done;
    }
    if (command == QStringLiteral("--version")) {
        Print(QStringLiteral("%1 %2\n").arg(QString::fromLatin1(ProgramName),
                                            QString::fromLatin1(kelvra::Version)));
        return Done;
    }
    PrintError(Usage());
    throw CommandFailure(WrongUsage, command.isEmpty()
                                         ? QStringLiteral("falta o comando.")
                                         : QStringLiteral("comando desconhecido: %1").arg(command));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(ProgramName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kelvra::Version));
    // Qt's own texts (the parser's errors) in Portuguese, as ours are.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
    // The outermost error reporting: every failure ends here, as a message
    // and an exit status.
    try {
        return Run(QCoreApplication::arguments());
    } catch (const CommandFailure& failure) {
        PrintError(QStringLiteral("%1: %2\n")
                       .arg(QString::fromLatin1(ProgramName), QString::fromUtf8(failure.what())));
        return failure.status();
    } catch (const std::exception& failure) {
        PrintError(QStringLiteral("%1: erro inesperado: %2\n")
                       .arg(QString::fromLatin1(ProgramName), QString::fromUtf8(failure.what())));
        return FileUnusable;
    }
}
