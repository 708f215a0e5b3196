// What the application provides to its window: its title, start-up
// settings, application-modal message boxes and the outermost error
// reporting.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kelvra {

inline constexpr const char* ApplicationTitle = "Kelvra Admin";

// Where Debian's fonts-wine keeps the faces the window is drawn with.
inline constexpr const char* WineFontDirectory = "/usr/share/wine/fonts";

// Start-up settings: the title (task-bar text and box captions), the desktop
// file name (so desktops can label and place the windows), and the faces
// "MS Sans Serif" and "Fixedsys" from `fontDirectory` when they are there.
void ConfigureApplication(const QString& fontDirectory = WineFontDirectory);

// An application-modal box over `window` with the application title as its
// caption and one OK button; returns when it is closed.
void ShowBox(QWidget* window, QMessageBox::Icon icon, const QString& text);

// The failure's text as the error box shows it: a full stop is added when the
// last character orders after ".".
QString FailureBoxText(const QString& text);

// The outermost error reporting. Qt must never see an exception unwind
// through its event or signal frames, so every event handler runs inside
// this: an exception escaping `handler` is shown in a stop box over
// `window`, and the window carries on as it was.
void ReportFailures(QWidget* window, const std::function<void()>& handler) noexcept;

}  // namespace kelvra
