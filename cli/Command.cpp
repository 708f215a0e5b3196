#include "Command.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#include "IoFailure.h"
#include "WelcomePatch.h"

namespace kelvra::welcome {

QString EnterGameDirectory(const QString& directory) {
    const QFileInfo info(directory);
    if (!info.exists()) {
        throw CommandFailure(FileUnusable, QStringLiteral("%1: diretório não encontrado.")
                                               .arg(QDir::cleanPath(info.absoluteFilePath())));
    }
    if (!info.isDir()) {
        throw CommandFailure(FileUnusable, QStringLiteral("%1: não é um diretório.")
                                               .arg(QDir::cleanPath(info.absoluteFilePath())));
    }
    if (!QDir::setCurrent(directory)) {
        throw CommandFailure(FileUnusable, QStringLiteral("%1: diretório inacessível.")
                                               .arg(QDir::cleanPath(info.absoluteFilePath())));
    }
    return QDir::current().absoluteFilePath(QString::fromLatin1(GameLogicFileName));
}

void ThrowFileFailure(const QString& path, const std::exception& failure) {
    throw CommandFailure(FileUnusable, path + QStringLiteral(": ") +
                                           QString::fromStdString(FailureText(failure.what())));
}

void Print(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

void PrintError(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

}  // namespace kelvra::welcome
