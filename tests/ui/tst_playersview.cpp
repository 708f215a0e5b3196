// The companion "Como os jogadores verão" of the Qt window: opened from a
// field's menu or its key, it draws the fields live in the font of the
// server's own data (a pack made here, beside the window's folder as a
// server holds id1/pak0.pak), read back cell by cell; it writes nothing.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Application.h"
#include "GameDataSupport.h"
#include "PlayersView.h"
#include "QtText.h"
#include "SampleGameFile.h"
#include "Unit1.h"

namespace {

using kelvra::AsQString;

std::string FileText() {
    std::ifstream in(kelvra::GameLogicFileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The glyph each of the five lines' cells must show ('\0' for an empty
// cell) when drawn as stored: the slot's bytes, spaces empty.
std::vector<std::vector<int>> AsStored(const kelvra::WelcomeMessage::Lines& stored) {
    std::vector<std::vector<int>> lines;
    for (const std::string& slot : stored) {
        std::vector<int> cells;
        for (const char byte : slot) {
            const auto glyph = static_cast<unsigned char>(byte);
            cells.push_back(glyph == ' ' ? -1 : glyph);
        }
        lines.push_back(cells);
    }
    return lines;
}

std::vector<std::vector<int>> Glyphs(const QImage& image, int scale) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    kelvra::testing::DecodedPicture picture{rgb.width(), rgb.height(), {}};
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = rgb.constScanLine(y);
        picture.rgb.insert(picture.rgb.end(), line, line + rgb.width() * 3);
    }
    std::vector<std::vector<int>> lines;
    for (const auto& row : kelvra::testing::ReadCells(picture, scale)) {
        std::vector<int> cells;
        for (const auto& cell : row) {
            cells.push_back(cell.glyph);
        }
        lines.push_back(cells);
    }
    return lines;
}

}  // namespace

class PlayersViewTest : public QObject {
    Q_OBJECT

    const kelvra::TApplicationSetup setup;
    QTemporaryDir scratch;
    std::unique_ptr<TForm1> form;

    QLineEdit* Field(int line) const {
        return form->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(line + 2));
    }
    kelvra::form::FieldTexts Texts() const {
        kelvra::form::FieldTexts texts;
        for (int line = 0; line < 5; ++line) {
            texts[line] = std::u16string(kelvra::AsUtf16(Field(line)->text()));
        }
        return texts;
    }

  private slots:
    void initTestCase() {
        QVERIFY(scratch.isValid());
        // A server's folders: the game's, and id1 beside it with the pack.
        const std::filesystem::path root(scratch.path().toStdString());
        std::filesystem::create_directories(root / "qw");
        std::filesystem::create_directories(root / "id1");
        std::ofstream(root / "id1" / "pak0.pak", std::ios::binary) << kelvra::testing::GamePack();
        QVERIFY(QDir::setCurrent(QString::fromStdString((root / "qw").string())));
        kelvra::WriteNewFile(kelvra::GameLogicFileName,
                             kelvra::MakeSampleGameFile({.fillerBefore = 64, .fillerAfter = 100}));
    }

    void init() {
        form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() { form.reset(); }

    // Its key opens it, drawn as the fields stand, in the server's font;
    // typing redraws it.
    void drawsTheFieldsLiveInTheServersFont() {
        Field(0)->setText(AsQString(u"[KTX] Bem-vindo!"));
        Field(2)->setText(AsQString(u"Olá, ação"));
        Field(4)->setText(AsQString(u"€‚ƒ ‘’"));
        QTest::keyClick(Field(1), Qt::Key_J, Qt::ControlModifier);
        TPlayersView* view = form->PlayersView();
        QVERIFY(view != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(view->windowTitle().section(QStringLiteral(" — "), 0, 0),
                 AsQString(kelvra::form::PlayersViewCaption));
        const int scale = view->Drawn().width() / 320;
        QVERIFY(scale >= 1);
        QCOMPARE(view->Drawn().height(), 40 * scale);
        QCOMPARE(Glyphs(view->Drawn(), scale), AsStored(kelvra::form::SlotsOfFields(Texts())));
        const QString description =
            view->findChild<QLabel*>(QStringLiteral("FontDescription"))->text();
        QVERIFY2(description.contains(QStringLiteral("pak0.pak")), qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral("ezquake")), qPrintable(description));

        QTest::keyClicks(Field(3), QStringLiteral("ao vivo"));
        QCOMPARE(Glyphs(view->Drawn(), scale), AsStored(kelvra::form::SlotsOfFields(Texts())));
        QCOMPARE(Glyphs(view->Drawn(), scale)[3][16], int('a'));
    }

    // The client chosen draws as that client: ezquake leaves ÿ (0xFF)
    // out, FTE draws it; a colour code takes no cell in either.
    void drawsAsTheChosenClient() {
        Field(0)->setText(AsQString(u"aÿb"));
        Field(1)->setText(AsQString(u"&cf00Red"));
        form->ShowPlayersView();
        TPlayersView* view = form->PlayersView();
        const int scale = view->Drawn().width() / 320;
        auto lines = Glyphs(view->Drawn(), scale);
        QCOMPARE(lines[0][18], int('a'));
        QCOMPARE(lines[0][19], -1);
        QCOMPARE(lines[0][20], int('b'));
        QCOMPARE(lines[1][16], int('R'));
        QCOMPARE(lines[1][19], -1);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QRadioButton* fte = nullptr;
        for (auto* button : view->findChildren<QRadioButton*>()) {
            if (button->text().remove(u'&') == QStringLiteral("FTE")) {
                fte = button;
            }
        }
        QVERIFY(fte != nullptr);
        // Offscreen, Qt takes neither a click nor an access key on a tool
        // window (the real window, driven with xdotool, takes both).
        fte->click();
        QVERIFY(fte->isChecked());
        QCOMPARE(view->Client(), kelvra::GameClient::Fte);
        lines = Glyphs(view->Drawn(), scale);
        QCOMPARE(lines[0][19], 0xFF);
        QVERIFY(view->findChild<QLabel*>(QStringLiteral("FontDescription"))
                    ->text()
                    .contains(QStringLiteral("FTE")));
    }

    // The field's menu names the companion and its key; choosing it opens
    // it.
    void fieldMenuOpensIt() {
        QString item;
        QTimer::singleShot(0, this, [&item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text().remove(u'&').startsWith(QStringLiteral("Como os jogadores"))) {
                    item = action->text() + u'\t' + action->shortcut().toString();
                    menu->close();
                    action->trigger();
                    return;
                }
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                Field(0)->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(Field(0), &event);
        QCOMPARE(item, QStringLiteral("Como os &jogadores verão\tCtrl+J"));
        QVERIFY(form->PlayersView() != nullptr && form->PlayersView()->isVisible());
    }

    // Screen readers name the picture and read the lines as the game
    // draws them; opening and closing it changes no field and no byte.
    void namedAndWritesNothing() {
        Field(1)->setText(AsQString(u"Olá"));
        const std::string before = FileText();
        form->ShowPlayersView();
        TPlayersView* view = form->PlayersView();
        auto* picture = view->findChild<QLabel*>(QStringLiteral("Picture"));
        QAccessibleInterface* named = QAccessible::queryAccessibleInterface(picture);
        QCOMPARE(named->text(QAccessible::Name), AsQString(kelvra::form::PictureName));
        QVERIFY2(named->text(QAccessible::Description).contains(QStringLiteral("Ola")),
                 qPrintable(named->text(QAccessible::Description)));
        view->close();
        QCOMPARE(Field(1)->text(), AsQString(u"Olá"));
        QCOMPARE(FileText(), before);
        QVERIFY(form->isVisible());
    }

    // Its symbols: each button named for screen readers and drawn in the
    // game's font; a click puts the symbol at the caret of the field that
    // last had the focus.
    void symbolsGoToTheLastField() {
        Field(3)->setFocus();
        Field(3)->setText(QStringLiteral("ab"));
        Field(3)->setCursorPosition(1);
        form->ShowPlayersView();
        TPlayersView* view = form->PlayersView();
        const auto& buttons = view->SymbolButtons();
        QCOMPARE(buttons.size(), kelvra::form::GameSymbols.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            QAccessibleInterface* named = QAccessible::queryAccessibleInterface(buttons[i]);
            QCOMPARE(named->text(QAccessible::Name), AsQString(kelvra::form::GameSymbols[i].name));
            QVERIFY(!buttons[i]->icon().isNull());
        }
        buttons[0]->click();
        buttons[15]->click();
        QCOMPARE(Field(3)->text(), AsQString(u"a\uE010\uE01Fb"));
        QCOMPARE(Field(0)->text(), QString());
    }

    // On a denser screen the picture is scaled by a whole number.
    void scaleSuitsTheScreen() {
        QCOMPARE(kelvra::form::PictureScaleFor(96), 2);
        QCOMPARE(kelvra::form::PictureScaleFor(144), 3);
        QCOMPARE(kelvra::form::PictureScaleFor(192), 4);
        QCOMPARE(kelvra::form::PictureScaleFor(30), 1);
        QCOMPARE(kelvra::form::PictureScaleFor(2000), 8);
    }
};

QTEST_MAIN(PlayersViewTest)
#include "tst_playersview.moc"
