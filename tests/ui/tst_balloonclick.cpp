// A balloon takes no click: a click of the X server's own (through XTest)
// on the balloon where it covers another field lands in that field and
// closes the balloon. On a real X server, as Qt's synthetic events would
// never pass through the balloon's window.
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "Application.h"
#include "SampleGameFile.h"
#include "Unit1.h"

namespace {

// Types into Edit2 until a balloon shows, finds another field that the balloon partly covers, and
// clicks there through the X server. The click must move the focus to the covered field and close
// the balloon. A last typed character then shows which field really receives the keys.
QWidget* ShownBalloon() {
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        // QTipLabel is a private class of Qt, so it can only be recognised by its name. Hidden
        // ones may linger, hence the visibility check.
        if (shown->inherits("QTipLabel") && shown->isVisible()) {
            return shown;
        }
    }
    return nullptr;
}

// A left click at `at` (global, in pixels) as the mouse makes it.
void ClickAsTheMouse(QPoint at) {
    // Null when Qt runs on a platform other than X11.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11 != nullptr);
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto x = static_cast<int16_t>(at.x());
    const auto y = static_cast<int16_t>(at.y());
    // The pointer moves first, as the button events carry no position of their own. The detail 0
    // makes the coordinates absolute on the root window.
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, x, y, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // xcb buffers its requests; without the flush the click might never reach the server.
    xcb_flush(connection);
}

void Type(QWidget* widget, const QString& text) {
    // One key event for each character, carrying its text with no real key code, so the keyboard
    // layout does not matter.
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

}  // namespace

class BalloonClickTest : public QObject {
    Q_OBJECT

  private slots:
    void aClickOnTheBalloonReachesTheFieldUnderIt() {
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QVERIFY(QDir::setCurrent(scratch.path()));
        kelvra::SampleLayout layout;
        kelvra::WriteNewFile(kelvra::GameLogicFileName, kelvra::MakeSampleGameFile(layout));

        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        // hasFocus() is true only in the active window, so the focus checks below depend on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const auto fields = form.findChildren<QLineEdit*>();
        auto* first = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        first->setFocus();
        Type(first, QStringLiteral("é"));
        QTRY_VERIFY(ShownBalloon() != nullptr);
        // Copied now, since the balloon is gone by the end of the test.
        const QRect balloon = ShownBalloon()->frameGeometry();

        QLineEdit* under = nullptr;
        QRect overlap;
        for (QLineEdit* field : fields) {
            const QRect bounds(field->mapToGlobal(QPoint(0, 0)), field->size());
            if (field != first && bounds.intersects(balloon)) {
                under = field;
                // The click must hit both. A field on rows 100 to 119 under a balloon on rows 110
                // to 139 overlaps on 110 to 119, and the centre is row 114.
                overlap = bounds.intersected(balloon);
                break;
            }
        }
        QVERIFY2(under != nullptr, "the balloon covers no other field");
        ClickAsTheMouse(overlap.center());
        QTRY_VERIFY(under->hasFocus());
        QTRY_VERIFY(ShownBalloon() == nullptr);
        // Sent to whichever widget has the focus, not to the expected field by name.
        Type(QApplication::focusWidget(), QStringLiteral("x"));
        QCOMPARE(first->text(), QStringLiteral("é"));
        QCOMPARE(under->text(), QStringLiteral("x"));
    }
};

QTEST_MAIN(BalloonClickTest)
#include "tst_balloonclick.moc"
