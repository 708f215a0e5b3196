// Without the fonts-wine faces the window falls back to the desktop's faces,
// and still shows every label whole.
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "Application.h"
#include "Form1.h"
#include "Unit1.h"

class FallbackFontsTest : public QObject {
    Q_OBJECT

  private slots:
    void labelsFitAndFieldsAreFixedPitch() {
        // A folder of faces that does not exist: one inside a scratch
        // folder, never a global path that may be there.
        const QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const kelvra::TApplicationSetup setup(scratch.filePath(QStringLiteral("no-faces")));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("MS Sans Serif")));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Fixedsys")));
        TForm1 form;
        form.show();
        for (std::size_t i = 0; i < kelvra::form::Controls.size(); ++i) {
            const auto& designed = kelvra::form::Controls[i];
            if (designed.kind != kelvra::form::Kind::Label) {
                continue;
            }
            const char* name = designed.name.data();
            const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label != nullptr);
            const QFontMetrics metrics(label->font());
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), name);
            QVERIFY2(metrics.height() <= label->height(), name);
            // Clear of the controls beside it.
            QVERIFY2(
                label->x() + label->width() <= designed.bounds.left + kelvra::form::LabelRoom(i),
                name);
        }
        const auto* field = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        // Fixed pitch as drawn (some faces do not declare it), and forty of
        // the widest characters still fit the field.
        const QFontMetrics metrics(field->font());
        QCOMPARE(metrics.horizontalAdvance(QStringLiteral("iiii")),
                 metrics.horizontalAdvance(QStringLiteral("WWWW")));
        QVERIFY(metrics.horizontalAdvance(QString(40, QLatin1Char('W'))) < field->width());
    }
};

QTEST_MAIN(FallbackFontsTest)
#include "tst_fallbackfonts.moc"
