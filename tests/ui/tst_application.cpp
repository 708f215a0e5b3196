// The outermost error reporting: what reaches it and the box it shows.
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

#include "Application.h"
#include "BoxWatcher.h"
#include "Failures.h"
#include "IoFailure.h"
#include "QtText.h"
#include "SpareDescriptors.h"
#include "StartupArguments.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

class ApplicationTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;
    kelvra::SpareDescriptors spare;

  private slots:
    void everyEscapingExceptionIsShownInAStopBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("IoFailure") << 0 << QString::fromUtf8("File access denied.\nSem permissão.");
        QTest::newRow("UnsuitableFile (UTF-8)") << 1 << QString::fromUtf8("não contém.");
        QTest::newRow("LineRefused")
            << 2
            << QString::fromUtf8(
                   "O caractere de controle U+0009 não pode ser gravado na mensagem.");
        QTest::newRow("not a std::exception") << 3 << QString::fromUtf8("Erro inesperado.");
    }
    void everyEscapingExceptionIsShownInAStopBox() {
        QFETCH(int, kind);
        QFETCH(QString, boxText);
        QWidget window;
        window.show();
        BoxWatcher watcher;
        // Returns normally whatever was thrown: reaching the checks below is
        // the proof that nothing unwound past it.
        kelvra::ReportFailures(&window, spare, [kind] {
            switch (kind) {
                case 0:
                    throw kelvra::IoFailure(13, kelvra::PathProblem::Denied);
                case 1:
                    throw kelvra::UnsuitableFile("não contém");
                case 2:
                    kelvra::ToWindows1252(u"\t");
                    break;
                default:
                    throw 42;
            }
        });
        QCOMPARE(watcher.boxes().size(), 1U);
        QCOMPARE(watcher.boxes().front().text, boxText);
        QCOMPARE(watcher.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(watcher.boxes().front().title, QStringLiteral("Kelvra Admin"));
        QCOMPARE(watcher.boxes().front().parent, &window);
    }

    // The chooser a desktop's menu starts with: its title, the directory
    // chosen in it, and nothing when cancelled.
    void askForServerDirectory_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void askForServerDirectory() {
        QFETCH(bool, choose);
        const QTemporaryDir server;
        QVERIFY(server.isValid());
        QString title;
        bool found = false;
        // Answered from the event loop the chooser runs.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (chooser == nullptr) {
                return;
            }
            found = true;
            title = chooser->windowTitle();
            if (choose) {
                chooser->setDirectory(server.path());
                chooser->selectFile(server.path());
                static_cast<QDialog*>(chooser)->accept();
            } else {
                chooser->reject();
            }
        });
        const std::optional<QString> chosen = kelvra::AskForServerDirectory();
        QVERIFY(found);
        QCOMPARE(title, QString::fromUtf8("Escolha a pasta do servidor, onde está o qwprogs.dat"));
        if (choose) {
            QVERIFY(chosen.has_value());
            QCOMPARE(QFileInfo(*chosen).canonicalFilePath(),
                     QFileInfo(server.path()).canonicalFilePath());
        } else {
            QVERIFY(!chosen.has_value());
        }
    }

    // Started from a menu or a file manager, nobody reads standard error:
    // a refused argument shows in a box too. From a terminal it does not.
    void refusalsShowInABoxWhereNoTerminalShowsThem_data() {
        QTest::addColumn<bool>("inABox");
        QTest::newRow("from a menu") << true;
        QTest::newRow("from a terminal") << false;
    }

    void refusalsShowInABoxWhereNoTerminalShowsThem() {
        QFETCH(bool, inABox);
        const QString refusal = QString::fromUtf8(
            "kelvra-admin: /etc/hostname: não é um diretório.\nVeja \"kelvra-admin --help\".\n");
        BoxWatcher watcher;
        kelvra::TellRefusal(refusal, inABox);
        QCoreApplication::processEvents();
        if (!inABox) {
            QVERIFY(watcher.boxes().empty());
            return;
        }
        QCOMPARE(watcher.boxes().size(), 1U);
        QCOMPARE(watcher.boxes().front().text, refusal.trimmed());
        QCOMPARE(watcher.boxes().front().icon, QMessageBox::Critical);
        QCOMPARE(watcher.boxes().front().title, QStringLiteral("Kelvra Admin"));
    }

    void normalReturnShowsNoBox() {
        QWidget window;
        BoxWatcher watcher;
        int calls = 0;
        kelvra::ReportFailures(&window, spare, [&calls] { ++calls; });
        // A box is modal, shown (and closed by the watcher) before the call
        // returns; one put off to the event loop would show here.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
        QVERIFY(watcher.boxes().empty());
    }
};

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
