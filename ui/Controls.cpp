/*
 * Walks the design table once, makes a Qt widget for each entry and files it in the returned
 * struct by kind. The form owns the widgets; the struct's pointers are valid only while they live.
 */
#include "Controls.h"

#include "QtText.h"

namespace kelvra {

DesignedControls MakeDesignedControls(QWidget& form) {
    form.setWindowTitle(AsQString(form::Caption));
    form.setFixedSize(form::ClientWidth, form::ClientHeight);
    DesignedControls made{};
    // Next free place in each array. `labels` is sized by counting the table, but `fields` by
    // MessageLineCount, so the table must hold exactly that many fields.
    std::size_t label = 0;
    std::size_t line = 0;
    for (const form::Control& designed : form::Controls) {
        QWidget* control = nullptr;
        switch (designed.kind) {
            case form::Kind::Label:
                made.labels[label] = ChildOf<QLabel>(form, AsQString(designed.text));
                control = made.labels[label++];
                break;
            case form::Kind::Field: {
                auto* field = ChildOf<QLineEdit>(form);
                field->setMaxLength(static_cast<int>(MessageLineWidth));
                made.fields[line++] = field;
                control = field;
                break;
            }
            case form::Kind::Button: {
                // Neither default nor auto-default: Enter in a field presses
                // nothing.
                auto* ok = ChildOf<QPushButton>(form, AsQString(designed.text));
                ok->setAutoDefault(false);
                ok->setDefault(false);
                made.ok = ok;
                control = ok;
                break;
            }
        }
        // Shared by all kinds, so each case above must set `control`; a kind without a case would
        // arrive here as null.
        control->setObjectName(QLatin1StringView(designed.name));
        const auto& [left, top, width, height] = designed.bounds;
        control->setGeometry(left, top, width, height);
        // A description is applied only along with a name: an entry with a description alone would
        // lose it.
        if (!designed.accessibleName.empty()) {
            control->setAccessibleName(AsQString(designed.accessibleName));
            control->setAccessibleDescription(AsQString(designed.accessibleDescription));
        }
    }
    // The heading names the first field as well (a label names only one).
    made.labels.front()->setBuddy(made.fields.front());
    return made;
}

}  // namespace kelvra
