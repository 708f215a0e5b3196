// The main window: five entry fields, one per line of the welcome message,
// and Ok, which writes them into "qwprogs.dat".
#pragma once

#include <QWidget>

#include <array>

#include "Windows1252.h"
#include "patch/WelcomePatch.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    // Writes the five fields, as they stand, into the file, then confirms.
    // Failures are left to the caller: the outermost error reporting.
    void Button2Click();

  private:
    // Edit2 to Edit6, top line first.
    std::array<QLineEdit*, kelvra::MessageLineCount> Fields() const;
    void UseDesignFonts();
    void PlaceOnScreen();

    Ui::TForm1 ui;
    kelvra::TMessageLineValidator lineValidator;
};
