// The main window, driven as a user would: keys, Tab, clicks, and the boxes
// that answer them, against a sample "qwprogs.dat" in a scratch directory.
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Application.h"
#include "BoxWatcher.h"
#include "Unit1.h"
#include "tools/SampleGameFile.h"

namespace {

constexpr std::size_t Marker = 64;
constexpr const char* Confirmation = "Alteração de mensagem efetuada!";

std::string FileText() {
    std::ifstream in(kelvra::GameLogicFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The five 40-byte slots as they stand in the file.
std::vector<std::string> Slots() {
    const std::string text = FileText();
    std::vector<std::string> slotTexts;
    for (std::size_t line = 0; line < kelvra::MessageLineCount; ++line) {
        slotTexts.push_back(
            text.substr(static_cast<std::size_t>(kelvra::SlotByteOffset(Marker, line, 0)),
                        kelvra::MessageLineWidth));
    }
    return slotTexts;
}

// QTest::keyClicks takes Latin-1 only: each character here arrives as the
// text of a key press, as a keyboard layout or input method delivers it.
void Type(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

void PutSample() {
    std::filesystem::remove(kelvra::GameLogicFileName);
    kelvra::WriteNewFile(kelvra::GameLogicFileName,
                         kelvra::MakeSampleGameFile({.fillerBefore = Marker, .fillerAfter = 100}));
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAsDrawn();
    void labelsFitInTheWineFaces();
    void tabWalksFieldsThenOk();
    void enterAndEscapeWriteNothing();
    void typedLinesAreWrittenCentredInWindows1252();
    void pastedTextIsComposedOrRefused();
    void emptyFieldsWriteSpaces();
    void failuresAreShownAndOkCanBePressedAgain();

  private:
    template <typename T>
    T* Control(const char* name) {
        auto* control = form->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            qFatal("no control %s", name);
        }
        return control;
    }
    QLineEdit* Field(int line) { return Control<QLineEdit>(FieldNames[line]); }
    void PressOk() { QTest::mouseClick(Control<QPushButton>("Button2"), Qt::LeftButton); }

    static constexpr const char* FieldNames[] = {"Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    QTemporaryDir scratch;
    QString previousDirectory;
    std::unique_ptr<TForm1> form;
};

void WindowTest::initTestCase() {
    kelvra::ConfigureApplication();
    QVERIFY(scratch.isValid());
    previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(scratch.path()));
}

void WindowTest::init() {
    PutSample();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void WindowTest::cleanup() {
    form.reset();
}

void WindowTest::layoutAsDrawn() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Kelvra Admin"));
    QCOMPARE(form->size(), QSize(370, 179));
    QCOMPARE(form->pos(), QPoint(266, 275));
    QCOMPARE(form->minimumSize(), QSize(370, 179));
    QCOMPARE(form->maximumSize(), QSize(370, 179));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);

    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } labels[] = {
        {"Label4",
         {16, 8, 300, 13},
         "Mensagem de boas-vindas (5 linhas de até 40 caracteres cada)"},
        {"Label5", {16, 148, 237, 13}, "Dica: se for fazer um texto com menos de 5 linhas,"},
        {"Label6", {16, 161, 224, 13}, "use as linhas do meio para o texto sair centrado"},
    };
    for (const auto& label : labels) {
        QCOMPARE(Control<QLabel>(label.name)->geometry(), label.geometry);
        QCOMPARE(Control<QLabel>(label.name)->text(), QString::fromUtf8(label.text));
    }
    for (int line = 0; line < 5; ++line) {
        QLineEdit* field = Field(line);
        QCOMPARE(field->geometry(), QRect(16, 24 + 24 * line, 337, 23));
        QCOMPARE(field->maxLength(), static_cast<int>(kelvra::MessageLineWidth));
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->accessibleName(), QStringLiteral("Linha %1").arg(line + 1));
    }
    auto* ok = Control<QPushButton>("Button2");
    QCOMPARE(ok->geometry(), QRect(280, 144, 73, 25));
    QCOMPARE(ok->text(), QStringLiteral("Ok"));
    QVERIFY(!ok->isDefault());
    QVERIFY(!ok->autoDefault());
    QVERIFY(!ok->accessibleName().isEmpty());
}

void WindowTest::labelsFitInTheWineFaces() {
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"))) {
        QFAIL("fonts-wine is not installed; scripts/setup installs it");
    }
    QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(QFontInfo(Field(0)->font()).family(), QStringLiteral("Fixedsys"));
    const QFontMetrics fieldMetrics(Field(0)->font());
    QCOMPARE(fieldMetrics.horizontalAdvance(QStringLiteral("iiii")),
             fieldMetrics.horizontalAdvance(QStringLiteral("WWWW")));
    // The stored label sizes were measured in this face: its 11-pixel
    // characters fill them exactly.
    QCOMPARE(QFontMetrics(form->font()).ascent(), 11);
    for (const char* name : {"Label4", "Label5", "Label6"}) {
        const QLabel* label = Control<QLabel>(name);
        const QFontMetrics metrics(label->font());
        QCOMPARE(metrics.horizontalAdvance(label->text()), label->width());
        QVERIFY2(metrics.height() <= label->height(), name);
    }
}

void WindowTest::tabWalksFieldsThenOk() {
    Field(0)->setFocus();
    const QStringList expected = {"Edit3", "Edit4", "Edit5", "Edit6", "Button2", "Edit2"};
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void WindowTest::enterAndEscapeWriteNothing() {
    const std::string before = FileText();
    BoxWatcher watcher;
    QTest::keyClicks(Field(2), QStringLiteral("texto"));
    QTest::keyClick(Field(2), Qt::Key_Return);
    QTest::keyClick(Field(2), Qt::Key_Enter);
    QTest::keyClick(Field(2), Qt::Key_Escape);
    QTest::qWait(50);
    QVERIFY(watcher.boxes().empty());
    QVERIFY(form->isVisible());
    QCOMPARE(Field(2)->text(), QStringLiteral("texto"));
    QCOMPARE(FileText(), before);
}

void WindowTest::typedLinesAreWrittenCentredInWindows1252() {
    const std::string original = FileText();
    Type(Field(0), QString::fromUtf8("Olá, ação!"));
    // "ł" and "日" have no Windows-1252 code: refused as typed.
    Type(Field(1), QString::fromUtf8("  łb日"));
    Type(Field(3), QString::fromUtf8("€ ÿ"));
    QTest::keyClicks(Field(4), QString(41, QLatin1Char('x')));
    QCOMPARE(Field(1)->text(), QStringLiteral("  b"));
    QCOMPARE(Field(4)->text().size(), 40);

    BoxWatcher watcher;
    PressOk();
    QCOMPARE(watcher.boxes().size(), 1U);
    const SeenBox& box = watcher.boxes().front();
    QCOMPARE(box.text, QString::fromUtf8(Confirmation));
    QCOMPARE(box.title, QStringLiteral("Kelvra Admin"));
    QCOMPARE(box.icon, QMessageBox::NoIcon);
    QCOMPARE(box.buttons, 1);
    QVERIFY(box.okButton);
    QCOMPARE(box.parent, form.get());
    QCOMPARE(box.modality, Qt::ApplicationModal);

    const std::vector<std::string> expected = {kelvra::LayOutLine("Ol\xE1, a\xE7\xE3o!"),
                                               kelvra::LayOutLine("  b"), kelvra::LayOutLine(""),
                                               kelvra::LayOutLine("\x80 \xFF"),
                                               kelvra::LayOutLine(std::string(40, 'x'))};
    QCOMPARE(Slots(), expected);
    // Nothing outside the slots moved.
    std::string restored = FileText();
    for (std::size_t line = 0; line < 5; ++line) {
        const auto at = static_cast<std::size_t>(kelvra::SlotByteOffset(Marker, line, 0));
        restored.replace(at, 40, original.substr(at, 40));
    }
    QCOMPARE(restored, original);
    QCOMPARE(Field(0)->text(), QString::fromUtf8("Olá, ação!"));
}

void WindowTest::pastedTextIsComposedOrRefused() {
    QLineEdit* field = Field(0);
    // "e" and a combining acute accent: one character on screen, one byte.
    QApplication::clipboard()->setText(
        QString::fromUtf8("caf"
                          "e\xCC\x81"));
    field->paste();
    QCOMPARE(field->text(), QString::fromUtf8("café"));
    QCOMPARE(field->text().size(), 4);
    // A tab or any control character would not show as itself: refused.
    QApplication::clipboard()->setText(QStringLiteral("a\tb"));
    field->paste();
    QCOMPARE(field->text(), QString::fromUtf8("café"));
    QApplication::clipboard()->setText(QString::fromUtf8("ok\xC2\x81"));
    field->paste();
    QCOMPARE(field->text(), QString::fromUtf8("café"));
}

void WindowTest::emptyFieldsWriteSpaces() {
    BoxWatcher watcher;
    QTest::keyClick(Control<QPushButton>("Button2"), Qt::Key_Space);
    QCOMPARE(watcher.boxes().size(), 1U);
    QCOMPARE(watcher.boxes().front().text, QString::fromUtf8(Confirmation));
    QCOMPARE(Slots(), std::vector<std::string>(5, std::string(40, ' ')));
}

void WindowTest::failuresAreShownAndOkCanBePressedAgain() {
    const struct {
        const char* what;
        std::function<void()> prepare;
        const char* boxText;
    } failures[] = {
        {"missing file", [] { std::filesystem::remove(kelvra::GameLogicFileName); },
         "File not found."},
        {"no welcome message",
         [] {
             std::filesystem::remove(kelvra::GameLogicFileName);
             kelvra::WriteNewFile(kelvra::GameLogicFileName, std::vector<std::byte>(300));
         },
         "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que possa ser alterada."},
    };
    QTest::keyClicks(Field(1), QStringLiteral("linha dois"));
    for (const auto& failure : failures) {
        failure.prepare();
        {
            BoxWatcher watcher;
            PressOk();
            QVERIFY2(watcher.boxes().size() == 1, failure.what);
            const SeenBox& box = watcher.boxes().front();
            QCOMPARE(box.text, QString::fromUtf8(failure.boxText));
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.title, QStringLiteral("Kelvra Admin"));
            QCOMPARE(box.buttons, 1);
            QCOMPARE(box.parent, form.get());
            QCOMPARE(box.modality, Qt::ApplicationModal);
        }
        QVERIFY(form->isVisible());
        QCOMPARE(Field(1)->text(), QStringLiteral("linha dois"));

        PutSample();
        BoxWatcher retry;
        PressOk();
        QCOMPARE(retry.boxes().size(), 1U);
        QCOMPARE(retry.boxes().front().text, QString::fromUtf8(Confirmation));
        QCOMPARE(Slots()[1], kelvra::LayOutLine("linha dois"));
    }
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
