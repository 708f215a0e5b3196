// Picks an item of a field's menu, opened as the keyboard opens it, as a
// user does: for every test of the Qt window that goes through the menu.
#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <cstddef>
#include <functional>
#include <utility>

#include "Form1.h"
#include "QtText.h"

namespace kelvra::testing {

// Opens `field`'s menu as the keyboard does and, once it shows, hands it
// to `pick`, which closes it and triggers an item, as a user does.
inline void OnTheFieldsMenu(QLineEdit* field, std::function<void(QMenu&)> pick) {
    QTimer::singleShot(0, field, [pick = std::move(pick)] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        pick(*menu);
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
}

// The item of `command` in the fields' menu, or none.
inline QAction* ItemOf(QMenu& menu, kelvra::form::FieldCommand command) {
    for (QAction* action : menu.actions()) {
        if (action->text() == kelvra::AsQString(kelvra::form::FieldMenuText(command))) {
            return action;
        }
    }
    return nullptr;
}

// Picks the item of `command` in `field`'s menu.
inline void PickFromTheFieldsMenu(QLineEdit* field, kelvra::form::FieldCommand command) {
    OnTheFieldsMenu(field, [command](QMenu& menu) {
        QAction* item = ItemOf(menu, command);
        menu.close();
        QVERIFY2(item != nullptr, "no such item");
        item->trigger();
    });
}

// Chooses symbol `index` of the fields' submenu "Símbolos do jogo".
inline void PickSymbolFromTheFieldsMenu(QLineEdit* field, std::size_t index) {
    OnTheFieldsMenu(field, [index](QMenu& menu) {
        QAction* item = ItemOf(menu, kelvra::form::FieldCommand::Symbols);
        menu.close();
        QVERIFY2(item != nullptr && item->menu() != nullptr, "no symbols' submenu");
        const QList<QAction*> symbols = item->menu()->actions();
        QCOMPARE(static_cast<std::size_t>(symbols.size()), kelvra::form::GameSymbols.size());
        QAction* symbol = symbols[static_cast<qsizetype>(index)];
        QCOMPARE(symbol->text(), kelvra::AsQString(kelvra::form::GameSymbols[index].name));
        symbol->trigger();
    });
}

}  // namespace kelvra::testing
