// The options every command takes, parsed by QCommandLineParser.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace kelvra::welcome {

// A parser for `command` with -C DIR and -h/--help; `summary`, the other
// options and the positional arguments are the command's own.
class CommandLine {
  public:
    // `syntax` shows the positional arguments in the help's first line.
    CommandLine(const QString& command, const QString& summary, const QString& syntax = {});

    QCommandLineParser& parser() { return parser_; }

    // Parses `arguments` (the command's name first). Returns false when help
    // was asked for and has been printed; throws CommandFailure(WrongUsage)
    // for anything the parser refuses.
    bool Parse(const QStringList& arguments);

    // The -C directory, or "." for the current one.
    QString directory() const;

  private:
    QString command_;
    QString syntax_;
    QCommandLineParser parser_;
    QCommandLineOption directory_;
    QCommandLineOption help_;
};

}  // namespace kelvra::welcome
