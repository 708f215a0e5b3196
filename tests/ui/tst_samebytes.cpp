// The window and kelvra-welcome write byte-identical files for the same five
// lines: one character rule, one layout, one core.
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Application.h"
#include "BoxWatcher.h"
#include "FieldMenu.h"
#include "Programs.h"
#include "SampleGameFile.h"
#include "Unit1.h"

namespace {

// Reads the whole file byte for byte. The name is relative, so it means the file in the current
// directory, and a file that cannot be opened gives an empty string.
std::string FileBytes() {
    std::ifstream in(kelvra::GameLogicFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both writers must start from the same bytes: without a fresh sample the second would work on the
// first one's message, and equal files would prove less.
void PutSample() {
    std::filesystem::remove(kelvra::GameLogicFileName);
    kelvra::WriteNewFile(kelvra::GameLogicFileName, kelvra::MakeSampleGameFile({}));
}

}  // namespace

class SameBytesTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;

  private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        // The program started later inherits this directory, so the window, the program and
        // FileBytes all reach the same file by its relative name.
        QVERIFY(QDir::setCurrent(scratch.path()));
    }

    void windowAndCommandLineWriteTheSameFile_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("accents") << QStringList{
            QString::fromUtf8("Olá, ação!"), QString::fromUtf8("É proibido trapaça"),
            QString::fromUtf8("Ç ã õ ô ê ü ñ"), QString::fromUtf8("€ “aspas” — travessão"), ""};
        // A line holding one space is not an empty line: joined, this row is not empty, so it is
        // passed as five arguments and not as --clear.
        QTest::newRow("spaces") << QStringList{"  dois antes", "dois depois  ", " ", "", "a  b"};
        // The widths at the limit: 40 characters fill a slot, 39 leave one space over. Forty "é"
        // are 80 bytes of UTF-8 as an argument but still 40 characters.
        QTest::newRow("forty") << QStringList{QString(40, u'x'), QString(39, u'y'),
                                              QString::fromUtf8("é").repeated(40), "", "z"};
        QTest::newRow("empty") << QStringList{"", "", "", "", ""};
    }

    void windowAndCommandLineWriteTheSameFile() {
        QFETCH(QStringList, lines);
        PutSample();
        const std::string original = FileBytes();
        {
            // The block destroys the window before the file is read and the sample put back.
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const char* names[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
            for (int line = 0; line < 5; ++line) {
                auto* field = form.findChild<QLineEdit*>(QString::fromLatin1(names[line]));
                for (const QChar character : lines[line]) {
                    // The character travels as the key's text, since "€" or a curly quote has no
                    // Latin-1 key. Each one in these rows is a single UTF-16 unit, so one QChar is
                    // one key press.
                    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character),
                                        Qt::NoModifier);
                }
                // Shows that the field took every character, so both writers are given the same
                // lines.
                QCOMPARE(field->text(), lines[line]);
            }
            // Must exist before the click: the box is modal and has to be closed before mouseClick
            // can return.
            BoxWatcher watcher;
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button2")),
                              Qt::LeftButton);
            QCOMPARE(watcher.boxes().size(), 1U);
        }
        const std::string byWindow = FileBytes();
        QCOMPARE(byWindow.size(), original.size());

        PutSample();
        // Five empty lines are the command line's --clear: empty arguments
        // alone are refused, as an unset variable would give them.
        const bool empty = lines.join(QString()).isEmpty();
        QProcess welcome;
        // No shell comes between, so leading spaces, quotes and empty strings arrive as they stand
        // in the list.
        welcome.start(QString::fromUtf8(kelvra::tests::WelcomeProgram),
                      QStringList{QStringLiteral("set"), QStringLiteral("--quiet")} +
                          (empty ? QStringList{QStringLiteral("--clear")} : lines));
        QVERIFY(welcome.waitForFinished());
        QCOMPARE(welcome.exitCode(), 0);
        QCOMPARE(welcome.readAllStandardError(), QByteArray());
        QCOMPARE(FileBytes(), byWindow);
    }

    // "Colar escapes do QuakeC" of a message in escapes, then Ok, writes
    // what "set --escapes --from" of it writes.
    void escapesPastedWriteWhatSetEscapesWrites_data() {
        QTest::addColumn<QString>("message");
        // The backslashes are doubled for C++ only: the message holds "\<" as two characters. It
        // has five lines, the third empty.
        QTest::newRow("league") << QStringLiteral(
            "\\<\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\>\n\\[QW\\] \\sLiga Kelvra\\s\n\n"
            "rodada \\1 de \\3\n\\<\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\-\\>\n");
        // Four lines, the third empty, so the fifth field gets nothing.
        QTest::newRow("every kind") << QString::fromUtf8(
            "\\x01\\x7f\\x81\\x8d\\x8f\\x90\\x9d \\{128}\\{x83} \\b\\.\\b\n"
            "\\u00e9\\\\ \\( \\= \\) \\+ ação\n\n\\sÂ\\s\n");
    }

    void escapesPastedWriteWhatSetEscapesWrites() {
        QFETCH(QString, message);
        PutSample();
        {
            TForm1 form;
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            auto* first = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
            first->setFocus();
            QApplication::clipboard()->setText(message);
            kelvra::testing::PickFromTheFieldsMenu(first, kelvra::form::FieldCommand::PasteEscapes);
            QVERIFY(!first->text().isEmpty());
            BoxWatcher watcher;
            QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button2")),
                              Qt::LeftButton);
            QCOMPARE(watcher.boxes().size(), 1U);
        }
        const std::string byWindow = FileBytes();

        PutSample();
        // The temporary stream is closed at the end of this statement, so the message is complete
        // on disk before the program starts. Binary mode keeps each "\n" as one byte.
        std::ofstream("mensagem.txt", std::ios::binary) << message.toStdString();
        QProcess welcome;
        welcome.start(QString::fromUtf8(kelvra::tests::WelcomeProgram),
                      QStringList{QStringLiteral("set"), QStringLiteral("--quiet"),
                                  QStringLiteral("--escapes"), QStringLiteral("--from"),
                                  QStringLiteral("mensagem.txt")});
        QVERIFY(welcome.waitForFinished());
        // Compared before the exit code, so that a failed run reports the program's own words.
        QCOMPARE(welcome.readAllStandardError(), QByteArray());
        QCOMPARE(welcome.exitCode(), 0);
        QCOMPARE(FileBytes(), byWindow);
    }

  private:
    QTemporaryDir scratch;
};

QTEST_MAIN(SameBytesTest)
#include "tst_samebytes.moc"
