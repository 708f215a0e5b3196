// The main window: five entry fields, one per line of the welcome message,
// and Ok, which writes them into "qwprogs.dat".
#pragma once

#include <QWidget>

#include <array>
#include <memory>

#include "Validator.h"
#include "WelcomePatch.h"

class QLineEdit;

namespace Ui {
class TForm1;
}

class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Writes the five fields, as they stand, into the file, then confirms.
    // Failures are left to the caller: the outermost error reporting.
    void Button2Click();

  protected:
    // Enter on the focused Ok presses it, as Space does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Edit2 to Edit6, top line first.
    std::array<QLineEdit*, kelvra::MessageLineCount> Fields() const;
    void UseDesignFonts();
    void PlaceOnScreen();

    // The controls, made from the stored layout in the order it declares them.
    std::unique_ptr<Ui::TForm1> ui;
    kelvra::TMessageLineValidator lineValidator;
};
