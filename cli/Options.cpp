/*
 * Wraps QCommandLineParser for one command: the constructor registers the directory and help
 * options, and Parse has to run before directory(), which reads the parser's result. A refused
 * command line throws; a request for help is printed and answered with false, so that the caller
 * stops.
 */
#include "Options.h"

#include "Command.h"

namespace kelvra::welcome {

CommandLine::CommandLine(const QString& command, const QString& summary, const QString& syntax)
    : command_(command),
      syntax_(syntax),
      directory_(QStringList{QStringLiteral("C"), QStringLiteral("directory")},
                 QStringLiteral("Usa o qwprogs.dat de DIR (o padrão é o diretório atual)."),
                 QStringLiteral("DIR")),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")},
            QStringLiteral("Mostra esta ajuda.")) {
    parser_.setApplicationDescription(summary);
    parser_.addOption(directory_);
    parser_.addOption(help_);
}

bool CommandLine::Parse(const QStringList& arguments) {
    if (!parser_.parse(arguments)) {
        throw CommandFailure(
            WrongUsage, QStringLiteral("%1\nVeja \"%2 %3 --help\".")
                            .arg(parser_.errorText(), QString::fromLatin1(ProgramName), command_));
    }
    if (parser_.isSet(help_)) {
        // Qt's first line names the program by its path; ours names the command.
        const QString help = parser_.helpText();
        // helpText() begins with Qt's usage line; taking the rest from its first line break on
        // keeps that break, so the replacement line needs none of its own.
        Print(QStringLiteral("Uso: %1 %2 [opções] %3")
                  .arg(QString::fromLatin1(ProgramName), command_, syntax_)
                  .trimmed() +
              help.mid(help.indexOf(u'\n')));
        return false;
    }
    return true;
}

QString CommandLine::directory() const {
    return parser_.isSet(directory_) ? parser_.value(directory_) : QStringLiteral(".");
}

}  // namespace kelvra::welcome
