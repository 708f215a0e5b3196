/*
 * Sets up what the application's windows share, and brings failures to the user. TApplicationSetup
 * needs a QApplication first; its member loads Qt's translations before its own constructor body
 * sets title, icon, accessibility and faces. ShowBox takes its caption from that title, and both
 * TellRefusal and ReportFailures end in it.
 */
#include "Application.h"

#include <cstdio>

#include <QAccessibleWidget>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSpacerItem>

#include <exception>

#include "Failures.h"
#include "FieldFace.h"
#include "Form1.h"
#include "IconPixels.h"
#include "IoFailure.h"
#include "QtText.h"
#include "SpareDescriptors.h"

namespace kelvra {
namespace {

// A plain QWidget reads as a "filler" to screen readers; the main window is
// a frame.
QAccessibleInterface* AccessibleMainWindow(const QString& className, QObject* object) {
    // The widget test is what makes the static_cast below valid. For other objects the null result
    // leaves the choice to Qt.
    if (className == QStringLiteral("TForm1") && object->isWidgetType()) {
        // Qt keeps, and deletes, the interfaces a factory makes.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

TQtTextsInPortuguese::TQtTextsInPortuguese() {
    // The locale is fixed, not the system's. If no matching file is found, nothing is installed
    // and Qt's texts stay untranslated. A QTranslator removes itself from the application when
    // destroyed, which ties the translation to this object's life.
    if (translator.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&translator);
    }
}

TApplicationSetup::TApplicationSetup(const QString& fontDirectory) {
    QApplication::setApplicationDisplayName(AsQString(form::Caption));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kelvra.admin"));
    QIcon icon;
    for (const auto& [size, argb] : icon::Sizes) {
        // The QImage wraps the table's pixels without copying them, so they must already be
        // premultiplied, with rows of size * 4 bytes: 128 for a size of 32.
        icon.addPixmap(QPixmap::fromImage(QImage(reinterpret_cast<const uchar*>(argb), size, size,
                                                 QImage::Format_ARGB32_Premultiplied)));
    }
    QApplication::setWindowIcon(icon);
    QAccessible::installFactory(&AccessibleMainWindow);
    const QDir fonts(fontDirectory);
    // A missing face is no error: start-up goes on and Qt picks another font. The results of the
    // two calls below are ignored for the same reason.
    if (const QString path = fonts.filePath(Utf8AsQString(form::WindowFaceFile));
        QFile::exists(path)) {
        QFontDatabase::addApplicationFont(path);
    }
    AddFieldFace(fonts.filePath(Utf8AsQString(form::FieldFaceFile)));
    AddGlyphFieldFace();
}

void ShowBox(QWidget* window, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok, window);
    box.setWindowModality(Qt::ApplicationModal);
    // Only closing: a box that could be minimised would take its window along.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    // QFontInfo tells the family really in use, not the one asked for. The box takes the window's
    // font only when the designed face was found, and otherwise keeps its own.
    if (window != nullptr &&
        QFontInfo(window->font()).family() == Utf8AsQString(form::WindowFace)) {
        box.setFont(window->font());
    }
    // Wide enough for the window manager to show the whole caption, with
    // room for its close button: a short text would make the box narrower.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionRoom =
            QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()) * 2 + 96;
        grid->addItem(new QSpacerItem(captionRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // Found by Qt's internal name for it, so a box without such a label is left as it is.
    if (auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        iconLabel->setAccessibleName(icon == QMessageBox::Critical ? AsQString(form::ErrorIconName)
                                                                   : QString());
    }
    box.exec();
}

void WriteText(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    // Flushed so that the text is out before TellRefusal opens a box, which waits for the user.
    std::fflush(stream);
}

void TellRefusal(const QString& text, bool alsoInABox) {
    WriteText(stderr, text);
    if (alsoInABox) {
        ShowBox(nullptr, QMessageBox::Critical, text.trimmed());
    }
}

// Being noexcept, it ends the program if showing the box throws, rather than let that exception
// reach Qt.
void ReportFailures(QWidget* window, SpareDescriptors& spare,
                    const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const IoFailure& failure) {
        const bool outOfDescriptors = failure.problem() == PathProblem::TooManyOpen;
        if (outOfDescriptors) {
            spare.Release();
        }
        ShowBox(window, QMessageBox::Critical,
                AsQString(form::FailureBoxText(std::current_exception())));
        // ShowBox returns only once the box is closed, so the descriptors stay free for as long as
        // it shows.
        if (outOfDescriptors) {
            spare.Retake();
        }
    } catch (...) {
        ShowBox(window, QMessageBox::Critical,
                AsQString(form::FailureBoxText(std::current_exception())));
    }
}

}  // namespace kelvra
