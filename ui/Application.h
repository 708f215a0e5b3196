// What the application provides to its window: its title, start-up
// settings, application-modal message boxes and the outermost error
// reporting.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTranslator>

#include <cstdio>
#include <functional>

class QWidget;

namespace kelvra {

class SpareDescriptors;

// Where Debian's fonts-wine keeps the faces the window is drawn with.
inline constexpr const char* WineFontDirectory = "/usr/share/wine/fonts";

// Qt's own texts (the fields' context menus, the message box's button) in
// Brazilian Portuguese whatever the desktop's language, for as long as this
// object lives; needs only a QCoreApplication.
class TQtTextsInPortuguese {
  public:
    TQtTextsInPortuguese();

  private:
    QTranslator translator;
};

// Start-up settings, for as long as this object lives: the title (task-bar
// text and box captions), the icon, the desktop file name (so desktops can
// label and place the windows), Qt's own texts in Portuguese, and the faces
// "MS Sans Serif" and "Fixedsys" from `fontDirectory` when they are there.
class TApplicationSetup {
  public:
    explicit TApplicationSetup(
        const QString& fontDirectory = QString::fromLatin1(WineFontDirectory));

  private:
    TQtTextsInPortuguese qtTexts;
};

// An application-modal box over `window` with the application title as its
// caption, one OK button and no other window button than close; returns
// when it is closed.
void ShowBox(QWidget* window, QMessageBox::Icon icon, const QString& text);

// `text` on `stream` (standard output or error), in UTF-8.
void WriteText(std::FILE* stream, const QString& text);

// A refusal of the program's arguments, `text` (its lines ending in line
// breaks): on standard error, and, `alsoInABox`, in a stop box as well, so
// that a user who started the program where nobody reads standard error
// sees why no window opens. The box needs a QApplication.
void TellRefusal(const QString& text, bool alsoInABox);

// The outermost error reporting. Qt must never see an exception unwind
// through its event or signal frames, so every event handler runs inside
// this: an exception escaping `handler` is shown in a stop box over
// `window`, and the window carries on as it was. For a lack of descriptors
// `spare` is released while the box shows, so that the box can show.
void ReportFailures(QWidget* window, SpareDescriptors& spare,
                    const std::function<void()>& handler) noexcept;

}  // namespace kelvra
