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

#include "Form1.h"
#include "QtText.h"

namespace kelvra::testing {

// Opens `field`'s menu as the keyboard does and picks the item of
// `command` in it, as a user does.
inline void PickFromTheFieldsMenu(QLineEdit* field, kelvra::form::FieldCommand command) {
    QTimer::singleShot(0, field, [command] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == kelvra::AsQString(kelvra::form::FieldMenuText(command))) {
                menu->close();
                action->trigger();
                return;
            }
        }
        menu->close();
        QFAIL("no such item");
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
}

// Chooses symbol `index` of the fields' submenu "Símbolos do jogo".
inline void PickSymbolFromTheFieldsMenu(QLineEdit* field, std::size_t index) {
    QTimer::singleShot(0, field, [index] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr &&
                action->text() == kelvra::AsQString(kelvra::form::FieldMenuText(
                                      kelvra::form::FieldCommand::Symbols))) {
                const QList<QAction*> symbols = action->menu()->actions();
                menu->close();
                QCOMPARE(static_cast<std::size_t>(symbols.size()),
                         kelvra::form::GameSymbols.size());
                QCOMPARE(symbols[static_cast<qsizetype>(index)]->text(),
                         kelvra::AsQString(kelvra::form::GameSymbols[index].name));
                symbols[static_cast<qsizetype>(index)]->trigger();
                return;
            }
        }
        menu->close();
        QFAIL("no symbols' submenu");
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &event);
}

}  // namespace kelvra::testing
