// On a scaled screen (run with QT_SCALE_FACTOR set) the single-size bitmap
// faces give way to scalable ones, so the text grows with the layout and
// every label still shows whole.
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "Application.h"
#include "Form1.h"
#include "Unit1.h"

// Builds the real form on a scaled screen and measures its text against its controls. The one test
// first establishes that scaling is in force, then takes each label from the layout table, finds
// its widget by object name and compares font metrics with its size, and last checks a message
// field.
class ScalingTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;

  private slots:
    void textScalesWithTheLayout() {
        QVERIFY2(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), "run with QT_SCALE_FACTOR set");
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A factor of 1 passes the environment check above but stops here, since nothing would be
        // scaled.
        QVERIFY(form.devicePixelRatioF() > 1.0);
        QVERIFY(QFontInfo(form.font()).family() != QStringLiteral("MS Sans Serif"));
        // Counted by index because LabelRoom takes the control's position in the table.
        for (std::size_t i = 0; i < kelvra::form::Controls.size(); ++i) {
            const auto& designed = kelvra::form::Controls[i];
            if (designed.kind != kelvra::form::Kind::Label) {
                continue;
            }
            // The view's length is dropped here, so names in the table must end in a zero byte.
            const char* name = designed.name.data();
            const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), name);
            QVERIFY2(metrics.height() <= label->height(), name);
            // Clear of the controls beside it.
            QVERIFY2(
                label->x() + label->width() <= designed.bounds.left + kelvra::form::LabelRoom(i),
                name);
        }
        const auto* field = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QVERIFY(QFontInfo(field->font()).family() != QStringLiteral("Fixedsys"));
        const QFontMetrics metrics(field->font());
        // Equal widths for the narrowest and widest letters show a fixed pitch, so the 40 W's
        // below stand for any 40 such letters.
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("WWWW")));
        QVERIFY(metrics.horizontalAdvance(QString(40, QLatin1Char('W'))) < field->width());
    }
};

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
