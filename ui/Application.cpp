#include "Application.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>

#include <exception>

#include "IoFailure.h"

namespace kelvra {

void ConfigureApplication(const QString& fontDirectory) {
    QApplication::setApplicationDisplayName(QString::fromUtf8(ApplicationTitle));
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvra-admin"));
    const QDir fonts(fontDirectory);
    for (const auto* file : {"ms_sans_serif.ttf", "fixedsys.ttf"}) {
        const QString path = fonts.filePath(QString::fromLatin1(file));
        if (QFile::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
}

void ShowBox(QWidget* window, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QString FailureBoxText(const QString& text) {
    return QString::fromStdString(FailureText(text.toStdString()));
}

void ReportFailures(QWidget* window, const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& failure) {
        // The core's texts are UTF-8.
        ShowBox(window, QMessageBox::Critical, FailureBoxText(QString::fromUtf8(failure.what())));
    } catch (...) {
        ShowBox(window, QMessageBox::Critical, QStringLiteral("Erro inesperado."));
    }
}

}  // namespace kelvra
