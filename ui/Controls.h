// The window and its controls, made from the design table the Win32 window
// is made of too: one layout for both windows.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "Form1.h"
#include "WelcomePatch.h"

namespace kelvra {

// A new child of `owner`, which owns it from here on.
template <typename Control, typename... Arguments>
Control* ChildOf(QWidget& owner, Arguments&&... arguments) {
    auto control = std::make_unique<Control>(std::forward<Arguments>(arguments)...);
    control->setParent(&owner);
    return control.release();
}

struct DesignedControls {
    // Label4, Label5, Label6: the heading first.
    std::array<QLabel*, std::ranges::count(form::Controls, form::Kind::Label, &form::Control::kind)>
        labels;
    std::array<QLineEdit*, MessageLineCount> fields;  // Edit2 to Edit6, top line first
    QPushButton* ok;                                  // Button2
};

// Gives `form` the design's caption and fixed client size and makes its
// controls on it, each named, placed, worded and described as the table
// says, in the table's order: top to bottom, which is the order a screen
// reader reads the children in and, for the fields and Ok, the Tab order.
// Faces are the caller's: the controls take the form's.
DesignedControls MakeDesignedControls(QWidget& form);

}  // namespace kelvra
