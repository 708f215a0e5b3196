// The main window, driven as a user would: keys, Tab, clicks, and the boxes
// that answer them, against a sample "qwprogs.dat" in a scratch directory.
#include <QAccessible>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "Application.h"
#include "BoxWatcher.h"
#include "FieldGlyphFace.h"
#include "FieldMenu.h"
#include "Form1.h"
#include "GameViewCases.h"
#include "QtText.h"
#include "SampleGameFile.h"
#include "Unit1.h"
#include "WindowCases.h"
#include "Windows1252.h"

namespace {

using kelvra::AsQString;
using kelvra::testing::PickFromTheFieldsMenu;
using kelvra::testing::PickSymbolFromTheFieldsMenu;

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
// A slot as written out by hand: `text` from `column` on, spaces around it.
std::string At(std::size_t column, std::string_view text) {
    std::string slot(column, ' ');
    slot += text;
    slot.resize(40, ' ');
    return slot;
}

// One key per character, an astral one's two UTF-16 units in one key.
void Type(QWidget* widget, const QString& text) {
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype units = text.at(at).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(at, units),
                            Qt::NoModifier);
        at += units;
    }
}

// Puts a marker in the balloon: after an action, the marker still there
// means the window told nothing. (Qt hides a balloon only on a timer.)
constexpr const char* NoBalloon = "-";
void MarkBalloon(QWidget* at) {
    QToolTip::showText(at->mapToGlobal(QPoint(0, 0)), QString::fromLatin1(NoBalloon), at);
}

void PutSample() {
    std::filesystem::remove(kelvra::GameLogicFileName);
    kelvra::WriteNewFile(kelvra::GameLogicFileName,
                         kelvra::MakeSampleGameFile({.fillerBefore = Marker, .fillerAfter = 100}));
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowAsDrawn();
    void labelsFitInTheWineFaces();
    void everyAcceptedCharacterIsDrawn_data();
    void everyAcceptedCharacterIsDrawn();
    void tabWalksFieldsThenOk();
    void keysPressOkOnlyOnOk_data();
    void keysPressOkOnlyOnOk();
    void typedLinesAreWrittenCentredInWindows1252();
    void pastedTextIsComposedOrRefused();
    void pastesFillTheFieldsBelowOrSayWhyNot_data();
    void pastesFillTheFieldsBelowOrSayWhyNot();
    void aDropIsAPaste();
    void oneUndoTakesBackAWholePaste();
    void typedRefusalsAreExplained_data();
    void typedRefusalsAreExplained();
    void contextMenuIsInPortuguese();
    void menusAndBalloonsKeepTheDesktopsFace();
    void recolouredCharactersAreToldUntilTheFieldIsLeft_data();
    void recolouredCharactersAreToldUntilTheFieldIsLeft();
    void screenReadersReadTopToBottom();
    void iconIsTheApplicationsOwn();
    void bronzeAndWhiteRecolourTheSelection();
    void escapesArePastedAsTheCompilerReadsThem();
    void commandsDoAsTheMenuSays_data();
    void commandsDoAsTheMenuSays();
    void everyGlyphCharacterPastedIsStoredAsItsByte();
    void glyphCharactersAreDrawnApartInTheGlyphFace();
    void emptyFieldsWriteSpaces();
    void failuresAreShownAndOkCanBePressedAgain_data();
    void failuresAreShownAndOkCanBePressedAgain();
    void okSaysWhileItWaitsForAnotherRun();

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
    std::unique_ptr<TForm1> form;
};

void WindowTest::initTestCase() {
    QVERIFY(scratch.isValid());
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

void WindowTest::windowAsDrawn() {
    QCOMPARE(form->windowTitle(), AsQString(kelvra::form::Caption));
    const QSize size(kelvra::form::ClientWidth, kelvra::form::ClientHeight);
    QCOMPARE(form->size(), size);
    QCOMPARE(form->pos(), QPoint(kelvra::form::Left, kelvra::form::Top));
    QCOMPARE(form->minimumSize(), size);
    QCOMPARE(form->maximumSize(), size);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(form->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(QFontInfo(form->font()).family(),
             QString::fromLatin1(kelvra::form::WindowFace.data(),
                                 static_cast<qsizetype>(kelvra::form::WindowFace.size())));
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

void WindowTest::everyAcceptedCharacterIsDrawn_data() {
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("byFixedsys");
    // The 27 printable characters of 0x80-0x9F, and a few Fixedsys draws.
    for (const QChar c : QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")) {
        QTest::addRow("U+%04X", c.unicode())
            << QString(c) << QString::fromUtf8("ƒŠŒŽšœžŸ").contains(c);
    }
    for (const QChar c : QString::fromUtf8("Aéçã~")) {
        QTest::addRow("U+%04X", c.unicode()) << QString(c) << true;
    }
}

// Drawn as itself, never as a filled box: while a line holds a character
// Fixedsys draws as a box, all five fields take another fixed-pitch face
// (one message, one face); what Fixedsys draws well stays in it.
void WindowTest::everyAcceptedCharacterIsDrawn() {
    QFETCH(QString, character);
    QFETCH(bool, byFixedsys);
    Field(0)->setText(QStringLiteral("Bem-vindo"));
    Field(2)->setText(character);
    const QFont font = Field(2)->font();
    QCOMPARE(QRawFont::fromFont(font).familyName() == QStringLiteral("Fixedsys"), byFixedsys);
    for (int line = 0; line < 5; ++line) {
        QCOMPARE(Field(line)->font(), font);
    }
    // Standing in for Fixedsys, whose strokes are two pixels wide.
    QCOMPARE(QFontInfo(font).bold(), !byFixedsys);
    // The face that draws it keeps the columns of the text.
    QTextLayout layout(character, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    QCOMPARE(runs.size(), 1);
    const QRawFont drawnBy = runs.front().rawFont();
    QVERIFY2(QFontDatabase::isFixedPitch(drawnBy.familyName(), drawnBy.styleName()),
             qPrintable(drawnBy.familyName()));

    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(10, 25, character);
    }
    QRect ink;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ink |= QRect(x, y, 1, 1);
                ++dark;
            }
        }
    }
    QVERIFY2(dark > 0, "nothing drawn");
    QVERIFY2(dark < ink.width() * ink.height() || ink.width() * ink.height() < 12,
             qPrintable(QStringLiteral("a filled %1x%2 box").arg(ink.width()).arg(ink.height())));

    Field(2)->setText(QStringLiteral("ok"));
    for (int line = 0; line < 5; ++line) {
        QCOMPARE(QRawFont::fromFont(Field(line)->font()).familyName(), QStringLiteral("Fixedsys"));
    }
}

// A line holding a glyph character puts all five fields in the glyph face,
// which draws each byte without a character of its own visibly and unlike
// every other, at the design's scale and at twice it.
void WindowTest::glyphCharactersAreDrawnApartInTheGlyphFace() {
    Field(0)->setText(QStringLiteral("Bem-vindo"));
    Field(3)->setText(QString(QChar(u'\uE010')));
    const QFont font = Field(3)->font();
    QCOMPARE(QRawFont::fromFont(font).familyName(),
             kelvra::Utf8AsQString(kelvra::form::GlyphFieldFace()));
    for (int line = 0; line < 5; ++line) {
        QCOMPARE(Field(line)->font(), font);
    }
    for (const qreal ratio : {1.0, 2.0}) {
        const auto drawn = [&font, ratio](QChar character) {
            QImage image(QSize(24, 24) * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(4, 18, QString(character));
            return image;
        };
        const QImage empty = drawn(QChar(u' '));
        std::vector<std::pair<int, QImage>> seen;
        for (int byte = 1; byte <= 0xFF; ++byte) {
            const auto character = kelvra::FieldCharacter(static_cast<unsigned char>(byte));
            if (!character || *character < kelvra::GlyphCharacterBase) {
                continue;
            }
            const QImage image = drawn(QChar(*character));
            QVERIFY2(image != empty, qPrintable(QStringLiteral("byte %1 draws nothing").arg(byte)));
            for (const auto& [other, otherImage] : seen) {
                QVERIFY2(
                    image != otherImage,
                    qPrintable(QStringLiteral("byte %1 looks like byte %2").arg(byte).arg(other)));
            }
            seen.emplace_back(byte, image);
        }
        QCOMPARE(seen.size(), std::size_t{36});
    }
    Field(3)->clear();
    QCOMPARE(QRawFont::fromFont(Field(0)->font()).familyName(), QStringLiteral("Fixedsys"));
}

void WindowTest::tabWalksFieldsThenOk() {
    Field(0)->setFocus();
    const QStringList expected = {"Edit3", "Edit4", "Edit5", "Edit6", "Button2", "Edit2"};
    for (const QString& name : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void WindowTest::keysPressOkOnlyOnOk_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("pressesOk");
    const struct {
        const char* name;
        int key;
        int modifiers;
    } keys[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
    };
    for (const char* target : {"Edit4", "Button2"}) {
        for (const auto& key : keys) {
            const bool pressesOk =
                std::string_view(target) == "Button2" && key.key != Qt::Key_Escape;
            QTest::addRow("%s on %s", key.name, target)
                << target << key.key << key.modifiers << pressesOk;
        }
    }
}

// Ok is neither the default nor the cancel button: Enter and Escape in a
// field do nothing, while Enter on the focused Ok presses it.
void WindowTest::keysPressOkOnlyOnOk() {
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, pressesOk);
    const std::string before = FileText();
    QTest::keyClicks(Field(2), QStringLiteral("texto"));
    auto* widget = form->findChild<QWidget*>(target);
    widget->setFocus();
    BoxWatcher watcher;
    QTest::keyClick(widget, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    // A box is modal, shown (and closed by the watcher) before the key
    // returns; a press put off to the event loop would come here.
    QCoreApplication::processEvents();

    QVERIFY(form->isVisible());
    QCOMPARE(Field(2)->text(), QStringLiteral("texto"));
    if (pressesOk) {
        QCOMPARE(watcher.boxes().size(), 1U);
        QCOMPARE(watcher.boxes().front().text, QString::fromUtf8(Confirmation));
        QCOMPARE(Slots()[2], At(17, "texto"));
    } else {
        QVERIFY(watcher.boxes().empty());
        QCOMPARE(FileText(), before);
    }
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

    const std::vector<std::string> expected = {At(15, "Ol\xE1, a\xE7\xE3o!"), At(18, "  b"),
                                               At(0, ""), At(18, "\x80 \xFF"),
                                               std::string(40, 'x')};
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

void WindowTest::pastesFillTheFieldsBelowOrSayWhyNot_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("balloon");
    for (const auto& row : kelvra::testing::WindowPasteCases) {
        QStringList fields;
        for (const std::string& field : row.fields) {
            fields << QString::fromStdString(field);
        }
        QTest::newRow(row.name) << row.line << QString::fromStdString(row.clipboard) << fields
                                << QString::fromUtf8(row.balloon);
    }
}

// What a user pastes from a terminal or a word processor: lines land in
// the fields, one each; anything not pasted is said in a balloon.
void WindowTest::pastesFillTheFieldsBelowOrSayWhyNot() {
    QFETCH(int, line);
    QFETCH(QString, clipboard);
    QFETCH(QStringList, fields);
    QFETCH(QString, balloon);
    QApplication::clipboard()->setText(clipboard);
    Field(line)->setFocus();
    MarkBalloon(Field(line));
    QTest::keyClick(Field(line), Qt::Key_V, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Field(i)->text(), fields[i]);
    }
    QCOMPARE(QToolTip::text(), balloon.isEmpty() ? QString::fromLatin1(NoBalloon) : balloon);
}

// Lines dragged from a document and dropped on a field land as pasted ones.
void WindowTest::aDropIsAPaste() {
    QMimeData lines;
    lines.setText(QString::fromUtf8("um\ndois\ntrês"));
    QDropEvent drop(QPointF(Field(1)->rect().center()), Qt::CopyAction, &lines, Qt::LeftButton,
                    Qt::NoModifier);
    // Qt hands a drop only to the target of a drag in progress, which a
    // test cannot start: the field's filter is given the event as Qt gives
    // it then.
    QObject* filter = form.get();
    QVERIFY(filter->eventFilter(Field(1), &drop));
    QCOMPARE(Field(0)->text(), QString());
    QCOMPARE(Field(1)->text(), QStringLiteral("um"));
    QCOMPARE(Field(2)->text(), QStringLiteral("dois"));
    QCOMPARE(Field(3)->text(), QString::fromUtf8("três"));
}

// Three lines pasted at the end of line 2 fill lines 3 and 4 too: one
// Ctrl+Z gives every field back what it held.
void WindowTest::oneUndoTakesBackAWholePaste() {
    const QStringList before{QStringLiteral("um"), QStringLiteral("dois"),
                             QString::fromUtf8("três"), QStringLiteral("quatro"), QString()};
    for (int i = 0; i < 5; ++i) {
        Field(i)->setFocus();
        Type(Field(i), before[i]);
    }
    Field(1)->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("A\nB\nC"));
    QTest::keyClick(Field(1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Field(2)->text(), QStringLiteral("B"));
    QCOMPARE(Field(3)->text(), QStringLiteral("C"));
    QTest::keyClick(Field(1), Qt::Key_Z, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Field(i)->text(), before[i]);
    }
}

void WindowTest::typedRefusalsAreExplained_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("balloon");
    for (const auto& row : kelvra::testing::WindowRefusalCases) {
        const QString typed = QString::fromUtf8(row.typed);
        // QLineEdit drops a control character's key before any validator
        // sees it: no key types one here, so there is nothing to tell.
        if (typed.size() == 1 && typed.front().category() == QChar::Other_Control) {
            continue;
        }
        QTest::newRow(row.name) << typed << QString::fromUtf8(row.balloon);
    }
}

void WindowTest::typedRefusalsAreExplained() {
    QFETCH(QString, typed);
    QFETCH(QString, balloon);
    Type(Field(1), QStringLiteral("ab") + typed);
    QCOMPARE(Field(1)->text(), QStringLiteral("ab"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), balloon);
}

void WindowTest::recolouredCharactersAreToldUntilTheFieldIsLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("balloon");
    for (const auto& row : kelvra::testing::GameViewCases) {
        QTest::newRow(row.typed) << QString::fromUtf8(row.typed)
                                 << QString::fromUtf8(row.balloon) + u'.';
    }
}

// Typed or pasted, a character the game draws in another colour is told
// of in the field's balloon, which stays while typing goes on (told again
// at every key) until the field is left; it is still written as typed.
void WindowTest::recolouredCharactersAreToldUntilTheFieldIsLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, balloon);
    Field(0)->setFocus();
    Type(Field(0), QStringLiteral("ab") + typed);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), balloon);
    MarkBalloon(Field(0));
    Type(Field(0), QStringLiteral(" x"));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), balloon);
    QCOMPARE(Field(0)->text(), QStringLiteral("ab") + typed + QStringLiteral(" x"));

    // Another field, pasted into: gone from the first, told there.
    Field(1)->setFocus();
    QTRY_VERIFY(!QToolTip::isVisible());
    QApplication::clipboard()->setText(QStringLiteral("x") + typed + QStringLiteral("\n"));
    QTest::keyClick(Field(1), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QToolTip::text(), balloon);
}

void WindowTest::contextMenuIsInPortuguese() {
    const std::unique_ptr<QMenu> menu(Field(0)->createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text().remove(u'&').section(u'\t', 0, 0));
        }
    }
    QCOMPARE(texts, (QStringList{"Desfazer", "Refazer", "Recortar", "Copiar", "Colar", "Excluir",
                                 "Selecionar tudo"}));
}

// The design's faces are the window's own: a menu or a balloon, like
// anything else the application shows, is in the desktop's face.
void WindowTest::menusAndBalloonsKeepTheDesktopsFace() {
    QCOMPARE(QFontInfo(form->font()).family(), QStringLiteral("MS Sans Serif"));
    const QString desktops =
        QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    QVERIFY(desktops != QStringLiteral("MS Sans Serif"));
    const std::unique_ptr<QMenu> menu(Field(0)->createStandardContextMenu());
    QCOMPARE(QFontInfo(menu->font()).family(), desktops);
    QCOMPARE(QFontInfo(QToolTip::font()).family(), desktops);
}

// As a screen reader sees the window: a frame whose controls come top to
// bottom as drawn, each field labelled and described.
void WindowTest::screenReadersReadTopToBottom() {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QStringList order;
    for (int i = 0; i < window->childCount(); ++i) {
        order.append(window->child(i)->text(QAccessible::Name).left(12));
    }
    QCOMPARE(order, (QStringList{"Mensagem de ", "Linha 1", "Linha 2", "Linha 3", "Linha 4",
                                 "Linha 5", "Dica: se for", "use as linha", "Ok"}));
    for (int line = 0; line < 5; ++line) {
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(Field(line));
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Description),
                 QStringLiteral("Mensagem de boas-vindas, linha %1 de 5, até 40 caracteres")
                     .arg(line + 1));
    }
    const auto labels =
        QAccessible::queryAccessibleInterface(Field(0))->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.front().first->object(), Control<QLabel>("Label4"));
}

void WindowTest::iconIsTheApplicationsOwn() {
    const QIcon icon = form->windowIcon();
    QVERIFY(!icon.isNull());
    // Drawn from the SVG at build time, at the sizes window managers draw,
    // pixel for pixel as the PNGs the desktop gets.
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(!sizes.isEmpty());
    for (const QSize& available : sizes) {
        const int size = available.width();
        const QImage drawn(QStringLiteral(KELVRA_ICONS_DIR "/kelvra-admin-%1.png").arg(size));
        QVERIFY(!drawn.isNull());
        QCOMPARE(icon.pixmap(QSize(size, size))
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    const int largest = sizes.back().width();
    QVERIFY(icon.pixmap(sizes.back()).toImage().pixelColor(largest / 2, largest / 2).alpha() > 0);
}

// "Bronze" in a field's menu makes the selection the game's bronze, stored
// as its bytes + 0x80; "Branco" takes it back; without a selection, a
// balloon says what to select.
void WindowTest::bronzeAndWhiteRecolourTheSelection() {
    QLineEdit* field = Field(1);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Bem-vindo"));
    // Through the menu's own item, as a user picks it.
    MarkBalloon(field);
    field->deselect();
    PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::Bronze);
    QCOMPARE(QToolTip::text(), AsQString(kelvra::form::BronzeWithoutSelection));
    field->setSelection(0, 3);
    PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::Bronze);
    QCOMPARE(field->text(), QString::fromUtf8("Âåí-vindo"));
    QCOMPARE(field->selectedText(), QString::fromUtf8("Âåí"));
    // Told as a typed bronze letter is.
    QVERIFY2(QToolTip::text().contains(QStringLiteral("bronze")), qPrintable(QToolTip::text()));
    field->setSelection(1, 2);
    PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::White);
    QCOMPARE(field->text(), QString::fromUtf8("Âem-vindo"));
    BoxWatcher watcher;
    PressOk();
    QCOMPARE(Slots()[1], At(15,
                            "\xC2"
                            "em-vindo"));
}

// "Colar escapes do QuakeC" reads the clipboard as the compilers read a
// string, and fills the fields as a paste does; a plain paste of escapes
// says which item reads them.
void WindowTest::escapesArePastedAsTheCompilerReadsThem() {
    QLineEdit* field = Field(1);
    field->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("\\sBem-vindo\\s\n\\x80 ok"));
    PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::PasteEscapes);
    QCOMPARE(field->text(), QString::fromUtf8("Âåí\u00ADöéîäï"));
    QCOMPARE(Field(2)->text(), QString::fromUtf8("€ ok"));
    // A plain paste of escapes: as typed, and told.
    MarkBalloon(Field(3));
    Field(3)->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("\\[KTX\\]"));
    QTest::keyClick(Field(3), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Field(3)->text(), QStringLiteral("\\[KTX\\]"));
    QVERIFY2(QToolTip::text().contains(QStringLiteral("Colar escapes do QuakeC")),
             qPrintable(QToolTip::text()));
    BoxWatcher watcher;
    PressOk();
    QCOMPARE(Slots()[1], At(15, "\xC2\xE5\xED\xAD\xF6\xE9\xEE\xE4\xEF"));
    QCOMPARE(Slots()[2], At(18, "\x80 ok"));
}

void WindowTest::commandsDoAsTheMenuSays_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kelvra::testing::WindowCommandCases.size(); ++i) {
        QTest::newRow(kelvra::testing::WindowCommandCases[i].name) << static_cast<int>(i);
    }
}

// The fields' menu's own commands, as both windows must do them.
void WindowTest::commandsDoAsTheMenuSays() {
    QFETCH(int, row);
    const auto& command = kelvra::testing::WindowCommandCases[static_cast<std::size_t>(row)];
    QLineEdit* field = Field(command.line);
    field->setFocus();
    field->setText(QString::fromUtf8(command.text));
    field->setSelection(command.start, command.length);
    if (command.length == 0) {
        field->setCursorPosition(command.start);
    }
    QApplication::clipboard()->setText(QString::fromUtf8(command.clipboard));
    MarkBalloon(field);
    using Command = kelvra::testing::WindowCommandCase::Command;
    switch (command.command) {
        case Command::PasteEscapes:
            PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::PasteEscapes);
            break;
        case Command::Bronze:
            PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::Bronze);
            break;
        case Command::White:
            PickFromTheFieldsMenu(field, kelvra::form::FieldCommand::White);
            break;
        case Command::Symbol: {
            const auto* symbol =
                std::find_if(kelvra::form::GameSymbols.begin(), kelvra::form::GameSymbols.end(),
                             [&command](const auto& one) { return one.byte == command.symbol; });
            QVERIFY(symbol != kelvra::form::GameSymbols.end());
            PickSymbolFromTheFieldsMenu(
                field, static_cast<std::size_t>(symbol - kelvra::form::GameSymbols.begin()));
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(Field(i)->text(),
                 QString::fromStdString(command.fields[static_cast<std::size_t>(i)]));
    }
    // No balloon: the mark left before is there still, or (Qt 6.8 hides a
    // tooltip when a menu opens) no tooltip at all.
    if (*command.balloon == '\0') {
        QVERIFY2(QToolTip::text() == QString::fromLatin1(NoBalloon) || QToolTip::text().isEmpty(),
                 qPrintable(QToolTip::text()));
    } else {
        QCOMPARE(QToolTip::text(), QString::fromUtf8(command.balloon));
    }
}

// Every byte but 0x00 and 0x0A pasted as FTE's glyph characters, in lines
// of 40, is stored as itself.
void WindowTest::everyGlyphCharacterPastedIsStoredAsItsByte() {
    std::string bytes;
    for (int byte = 1; byte <= 0xFF; ++byte) {
        if (byte != 0x0A) {
            bytes += static_cast<char>(byte);
        }
    }
    constexpr std::size_t Width = kelvra::MessageLineWidth;
    for (std::size_t from = 0; from < bytes.size(); from += 5 * Width) {
        QString clipboard;
        std::vector<std::string> expected;
        for (std::size_t line = 0; line < 5; ++line) {
            const std::size_t at = from + line * Width;
            const std::string part = at < bytes.size() ? bytes.substr(at, Width) : std::string();
            for (const char byte : part) {
                clipboard +=
                    QChar(static_cast<char16_t>(0xE000 + static_cast<unsigned char>(byte)));
            }
            clipboard += u'\n';
            // Centred as any line is: the odd space on the right.
            const std::size_t left = (Width - part.size()) / 2;
            expected.push_back(std::string(left, ' ') + part +
                               std::string(Width - part.size() - left, ' '));
        }
        for (int line = 0; line < 5; ++line) {
            Field(line)->clear();
        }
        QApplication::clipboard()->setText(clipboard);
        Field(0)->setFocus();
        QTest::keyClick(Field(0), Qt::Key_V, Qt::ControlModifier);
        BoxWatcher watcher;
        PressOk();
        QCOMPARE(watcher.boxes().size(), 1U);
        QCOMPARE(Slots(), expected);
    }
}

void WindowTest::emptyFieldsWriteSpaces() {
    BoxWatcher watcher;
    QTest::keyClick(Control<QPushButton>("Button2"), Qt::Key_Space);
    QCOMPARE(watcher.boxes().size(), 1U);
    QCOMPARE(watcher.boxes().front().text, QString::fromUtf8(Confirmation));
    QCOMPARE(Slots(), std::vector<std::string>(5, std::string(40, ' ')));
}

void WindowTest::failuresAreShownAndOkCanBePressedAgain_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("boxText");
    QTest::newRow("missing file") << "missing"
                                  << "File not found.";
    QTest::newRow("no welcome message")
        << "zeros"
        << QString::fromUtf8(
               "O arquivo \"qwprogs.dat\" não contém mensagem de boas-vindas que "
               "possa ser alterada.");
    QTest::newRow("directory") << "directory"
                               << QString::fromUtf8("File access denied.\nÉ um diretório.");
    // A text without words of its own gets the command line's.
    QTest::newRow("symlink loop")
        << "loop"
        << QString::fromUtf8(
               "I/O error %1.\nO caminho tem links simbólicos que apontam uns para "
               "os outros em laço.")
               .arg(ELOOP);
}

void WindowTest::failuresAreShownAndOkCanBePressedAgain() {
    QFETCH(QString, file);
    QFETCH(QString, boxText);
    std::filesystem::remove(kelvra::GameLogicFileName);
    if (file == "zeros") {
        kelvra::WriteNewFile(kelvra::GameLogicFileName, std::vector<std::byte>(300));
    } else if (file == "directory") {
        std::filesystem::create_directory(kelvra::GameLogicFileName);
    } else if (file == "loop") {
        std::filesystem::create_symlink(kelvra::GameLogicFileName, kelvra::GameLogicFileName);
    }
    QTest::keyClicks(Field(1), QStringLiteral("linha dois"));
    {
        BoxWatcher watcher;
        PressOk();
        QCOMPARE(watcher.boxes().size(), 1U);
        const SeenBox& box = watcher.boxes().front();
        QCOMPARE(box.text, boxText);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QStringLiteral("Kelvra Admin"));
        QCOMPARE(box.buttons, 1);
        QCOMPARE(box.parent, form.get());
        QCOMPARE(box.modality, Qt::ApplicationModal);
        // Only closing, a whole caption, the window's face, a named icon.
        QVERIFY(!(box.flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(box.flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(box.flags & Qt::CustomizeWindowHint);
        QVERIFY(box.flags & Qt::WindowCloseButtonHint);
        QVERIFY2(box.width >= 2 * box.captionWidth, qPrintable(QString::number(box.width)));
        QCOMPARE(box.family, QStringLiteral("MS Sans Serif"));
        QCOMPARE(box.iconName, QStringLiteral("Erro"));
    }
    QVERIFY(form->isVisible());
    QCOMPARE(Field(1)->text(), QStringLiteral("linha dois"));

    PutSample();
    BoxWatcher retry;
    PressOk();
    QCOMPARE(retry.boxes().size(), 1U);
    QCOMPARE(retry.boxes().front().text, QString::fromUtf8(Confirmation));
    QCOMPARE(Slots()[1], At(15, "linha dois"));
}

// Another run holding the file: Ok says so under itself while it waits,
// then writes once the file is free, and the balloon goes.
void WindowTest::okSaysWhileItWaitsForAnotherRun() {
    QTest::keyClicks(Field(2), QStringLiteral("esperou"));
    std::optional<kelvra::MessageLock> held(std::in_place, kelvra::OperatingSystemCalls());
    // Drawn while Ok waits: the window lets through only what draws.
    QString seenWhileWaiting;
    QTimer::singleShot(0, form.get(), [&seenWhileWaiting] {
        seenWhileWaiting = QToolTip::isVisible() ? QToolTip::text() : QStringLiteral("none");
    });
    std::thread other([&held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        held.reset();
    });
    BoxWatcher watcher;
    PressOk();
    other.join();
    QCOMPARE(seenWhileWaiting, kelvra::AsQString(kelvra::form::WaitingBalloon));
    QCOMPARE(watcher.boxes().size(), 1U);
    QCOMPARE(watcher.boxes().front().text, QString::fromUtf8(Confirmation));
    QCOMPARE(Slots()[2], At(16, "esperou"));
    QTRY_VERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
