// With no descriptor left, a press of Ok still shows its failure box, which
// can be read and closed: on a real display a window needs descriptors of
// its own to show itself, so this runs under X11 as well as offscreen.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include "Application.h"
#include "BoxWatcher.h"
#include "SampleGameFile.h"
#include "Unit1.h"

class OutOfDescriptorsTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;

  private slots:
    void failureBoxShowsAndCloses() {
        QTemporaryDir scratch;
        QVERIFY(QDir::setCurrent(scratch.path()));
        kelvra::WriteNewFile(kelvra::GameLogicFileName, kelvra::MakeSampleGameFile({}));
        TForm1 form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        BoxWatcher watcher;

        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
        // The lowest free descriptor becomes the limit: the next open fails.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        const rlimit lowered{static_cast<rlim_t>(lowestFree), before.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Button2")), Qt::LeftButton);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &before), 0);

        QCOMPARE(watcher.boxes().size(), 1U);
        QCOMPARE(watcher.boxes().front().text, QStringLiteral("Too many open files."));
        QVERIFY(form.isVisible());
    }
};

QTEST_MAIN(OutOfDescriptorsTest)
#include "tst_outofdescriptors.moc"
