#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QShortcut>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

#include "Application.h"
#include "Balloons.h"
#include "FieldFace.h"
#include "Form1.h"
#include "GameView.h"
#include "QtText.h"
#include "Windows1252.h"

namespace {

using kelvra::AsQString;
using kelvra::AsUtf16;
using kelvra::form::DesignPixels;

bool HasFace(std::string_view family) {
    return QFontDatabase::families().contains(QString::fromLatin1(family));
}

// The design faces have one bitmap size each: on a scaled screen they would
// not grow with the layout, so scalable faces take their place.
bool OnAScaledScreen(const QWidget& window) {
    return window.devicePixelRatioF() != 1.0;
}

// The labels' and the button's face.
QFont WindowFont(const QWidget& window) {
    QFont font(QString::fromLatin1(kelvra::form::WindowFace));
    font.setPixelSize(DesignPixels(kelvra::form::FacePoints));
    if (OnAScaledScreen(window) || !HasFace(kelvra::form::WindowFace)) {
        // The desktop's sans-serif face is wider: take the largest size at
        // which every label's text fits the room the design leaves it, and
        // its height the labels'.
        font.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        const int labelHeight = kelvra::form::Controls.front().bounds.height;
        const auto fits = [labelHeight](const QFont& candidate) {
            const QFontMetrics metrics(candidate);
            return metrics.height() <= labelHeight &&
                   kelvra::form::LabelsFit([&metrics](std::u16string_view text) {
                       return metrics.horizontalAdvance(AsQString(text));
                   });
        };
        while (font.pixelSize() > 6 && !fits(font)) {
            font.setPixelSize(font.pixelSize() - 1);
        }
    }
    return font;
}

// For as long as it lives, the application's default font is `font`. A
// new field lays out its (empty) text once in the default font before it
// takes the one it inherits: in the window's face, no face is loaded for
// that alone. The desktop's face is loaded later, if at all, for a menu or
// a balloon.
class DefaultFontWhileBuilding {
  public:
    explicit DefaultFontWhileBuilding(const QFont& font) : desktops(QGuiApplication::font()) {
        QGuiApplication::setFont(font);
    }
    ~DefaultFontWhileBuilding() { QGuiApplication::setFont(desktops); }
    DefaultFontWhileBuilding(const DefaultFontWhileBuilding&) = delete;
    DefaultFontWhileBuilding& operator=(const DefaultFontWhileBuilding&) = delete;

  private:
    const QFont desktops;
};

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The window's face before the controls: they are made in it, rather
    // than laid out again when it is given (the fields take their own face
    // in UseDesignFonts).
    setFont(WindowFont(*this));
    {
        const DefaultFontWhileBuilding building(font());
        controls = kelvra::MakeDesignedControls(*this);
    }
    // Fixed size, minimise and close; maximising is not offered.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const auto fields = Fields();
    for (std::size_t line = 0; line < fields.size(); ++line) {
        QLineEdit* field = fields[line];
        validators[line] = std::make_unique<kelvra::TMessageLineValidator>(
            [this, field](const kelvra::RefusedCharacter& refused) {
                ShowBalloon(field, AsQString(kelvra::form::RefusalBalloon(refused)));
            });
        field->setValidator(validators[line].get());
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, line, field](const QString& text) {
            TellOfGameColours(line, text.left(field->cursorPosition()));
        });
        connect(field, &QLineEdit::textChanged, this, [this] {
            DrawInOneFace();
            if (playersView != nullptr && playersView->isVisible()) {
                playersView->Draw(Texts());
            }
        });
    }
    // On Ok, Enter presses it, as a focused button does on Windows (in a
    // field, it presses nothing).
    controls.ok->installEventFilter(this);
    UseDesignFonts();
    PlaceOnScreen();
    connect(controls.ok, &QPushButton::clicked, this,
            [this] { kelvra::ReportFailures(this, spare, [this] { Button2Click(); }); });
    // The companion's key, anywhere in the window, as its menu item says.
    auto shortcut =
        std::make_unique<QShortcut>(QKeySequence(AsQString(kelvra::form::PlayersViewKey)), this);
    connect(shortcut.release(), &QShortcut::activated, this, [this] { ShowPlayersView(); });
}

void TForm1::RecolourSelection(std::size_t line, bool bronze) {
    QLineEdit* field = Fields()[line];
    if (!field->hasSelectedText()) {
        ShowBalloon(field, AsQString(bronze ? kelvra::form::BronzeWithoutSelection
                                            : kelvra::form::WhiteWithoutSelection));
        return;
    }
    const int start = field->selectionStart();
    const QString recoloured =
        AsQString(kelvra::Recoloured(AsUtf16(field->selectedText()), bronze));
    // As typed: through the field's rule and its undo.
    field->insert(recoloured);
    field->setSelection(start, static_cast<int>(recoloured.size()));
    TellOfGameColours(line, recoloured);
}

void TForm1::ShowPlayersView() {
    if (playersView == nullptr) {
        // The game's data is looked for from the folder the window writes
        // its qwprogs.dat in.
        playersView = std::make_unique<TPlayersView>(
            this, QDir::currentPath().toUtf8().toStdString(),
            [this](unsigned char byte) { InsertSymbol(lastField, byte); });
    }
    playersView->Draw(Texts());
    playersView->show();
    playersView->raise();
    playersView->activateWindow();
}

void TForm1::InsertSymbol(std::size_t line, unsigned char byte) {
    if (const auto character = kelvra::FieldCharacter(byte)) {
        Paste(line, QString(QChar(*character)));
    }
}

TForm1::~TForm1() = default;

std::array<QLineEdit*, kelvra::MessageLineCount> TForm1::Fields() const {
    return controls.fields;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls.ok && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            controls.ok->click();
            return true;
        }
        return false;
    }
    const auto fields = Fields();
    const auto found = std::find(fields.begin(), fields.end(), watched);
    if (found == fields.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const auto line = static_cast<std::size_t>(found - fields.begin());
    QLineEdit* field = *found;
    switch (event->type()) {
        case QEvent::FocusIn:
            lastField = line;
            break;
        case QEvent::FocusOut: {
            // The field's balloon stays until the user moves on: not when
            // the balloon or a menu takes the window's activation for a
            // moment.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                QToolTip::hideText();
            }
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                Paste(line, QApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) && UndoPaste()) {
                return true;
            }
            break;
        case QEvent::Drop: {
            // Text dropped on a field is a paste: several lines fill the
            // fields below, as pasted ones do.
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasText()) {
                field->setFocus(Qt::OtherFocusReason);
                field->setCursorPosition(field->cursorPositionAt(drop->position().toPoint()));
                Paste(line, drop->mimeData()->text());
                drop->acceptProposedAction();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // X11's middle-button paste of the selection.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QApplication::clipboard()->supportsSelection()) {
                Paste(line, QApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::ContextMenu: {
            // Qt's own menu (in Portuguese), its "Colar" going through Paste.
            const std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
                paste->disconnect();
                connect(paste, &QAction::triggered, this, [this, line] {
                    Paste(line, QApplication::clipboard()->text(QClipboard::Clipboard));
                });
            }
            // Its "Desfazer" takes back a whole paste as Ctrl+Z does.
            if (auto* undo = menu->findChild<QAction*>(QStringLiteral("edit-undo"));
                undo != nullptr && pasteUndo.Due(Texts())) {
                undo->disconnect();
                undo->setEnabled(true);
                connect(undo, &QAction::triggered, this, [this] { UndoPaste(); });
            }
            menu->addSeparator();
            QAction* escapes = menu->addAction(
                AsQString(kelvra::form::FieldMenuText(kelvra::form::FieldCommand::PasteEscapes)));
            escapes->setEnabled(!QApplication::clipboard()->text(QClipboard::Clipboard).isEmpty());
            connect(escapes, &QAction::triggered, this, [this, line] { PasteEscapes(line); });
            for (const bool bronze : {true, false}) {
                QAction* recolour = menu->addAction(AsQString(
                    kelvra::form::FieldMenuText(bronze ? kelvra::form::FieldCommand::Bronze
                                                       : kelvra::form::FieldCommand::White)));
                connect(recolour, &QAction::triggered, this,
                        [this, line, bronze] { RecolourSelection(line, bronze); });
            }
            QMenu* symbols = menu->addMenu(
                AsQString(kelvra::form::FieldMenuText(kelvra::form::FieldCommand::Symbols)));
            for (const kelvra::form::GameSymbol& symbol : kelvra::form::GameSymbols) {
                connect(symbols->addAction(AsQString(symbol.name)), &QAction::triggered, this,
                        [this, line, byte = symbol.byte] { InsertSymbol(line, byte); });
            }
            menu->addSeparator();
            QAction* view = menu->addAction(AsQString(kelvra::form::PlayersViewItem));
            view->setShortcut(QKeySequence(AsQString(kelvra::form::PlayersViewKey)));
            view->setShortcutVisibleInContextMenu(true);
            connect(view, &QAction::triggered, this, [this] { ShowPlayersView(); });
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

kelvra::form::FieldTexts TForm1::Texts() const {
    kelvra::form::FieldTexts texts;
    const auto fields = Fields();
    for (std::size_t line = 0; line < texts.size(); ++line) {
        texts[line] = AsUtf16(fields[line]->text());
    }
    return texts;
}

bool TForm1::UndoPaste() {
    const auto restored = pasteUndo.Undo(Texts());
    if (!restored) {
        return false;
    }
    const auto fields = Fields();
    for (std::size_t line = 0; line < fields.size(); ++line) {
        if (fields[line]->text() != AsQString((*restored)[line])) {
            fields[line]->setText(AsQString((*restored)[line]));
        }
    }
    return true;
}

void TForm1::PasteEscapes(std::size_t line) {
    const kelvra::form::EscapedPaste read = kelvra::form::ReadEscapedPaste(
        AsUtf16(QApplication::clipboard()->text(QClipboard::Clipboard)));
    if (!read.balloon.empty()) {
        ShowBalloon(Fields()[line], AsQString(read.balloon));
        return;
    }
    Paste(line, AsQString(read.text), true);
}

void TForm1::Paste(std::size_t line, const QString& text, bool escapesRead) {
    const auto before = Texts();
    const auto fields = Fields();
    QLineEdit* field = fields[line];
    const QString current = field->text();
    const bool selected = field->hasSelectedText();
    const auto plan = kelvra::form::PlanPaste(
        line,
        {AsUtf16(current),
         static_cast<std::size_t>(selected ? field->selectionStart() : field->cursorPosition()),
         static_cast<std::size_t>(selected ? field->selectedText().size() : 0)},
        AsUtf16(text), escapesRead);
    if (!plan.refused) {
        field->insert(AsQString(plan.insertion));
    }
    for (std::size_t i = 0; i < plan.below.size(); ++i) {
        fields[line + 1 + i]->setText(AsQString(plan.below[i]));
    }
    pasteUndo.Pasted(before, Texts());
    if (!plan.balloon.empty()) {
        ShowBalloon(field, AsQString(plan.balloon));
    }
}

void TForm1::TellOfGameColours(std::size_t line, const QString& text) {
    if (const auto balloon = kelvra::form::GameColoursBalloon(AsUtf16(text))) {
        ShowBalloon(Fields()[line], AsQString(*balloon));
    }
}

void TForm1::ShowBalloon(QLineEdit* field, const QString& text) {
    // Under the field, below the characters typed so far.
    const int typed =
        field->fontMetrics().horizontalAdvance(field->text().left(field->cursorPosition()));
    ShowBalloonAt(field, QPoint(std::min(typed, field->width() - 8) + 4, field->height()), text);
}

void TForm1::ShowBalloonAt(QWidget* control, QPoint under, const QString& text) {
    QToolTip::showText(control->mapToGlobal(under), text, control);
    // The balloon takes no click: one on it reaches what lies under it
    // (and closes it, as any click does). Qt's tooltip offers no setting
    // for this, so its window is found and told.
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->inherits("QTipLabel") && shown->windowHandle() != nullptr) {
            shown->windowHandle()->setFlag(Qt::WindowTransparentForInput);
        }
    }
}

void TForm1::Button2Click() {
    kelvra::WelcomeMessage::Lines lines;
    const auto fields = Fields();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        lines[line] = kelvra::ToWindows1252(AsUtf16(fields[line]->text()));
    }
    // Another run holding the file: said under Ok while Ok waits for it,
    // and drawn at once, as the window draws nothing more until the wait
    // ends. Gone when the change is over, however it ends.
    struct WaitingBalloon {
        bool shown = false;
        WaitingBalloon() = default;
        WaitingBalloon(const WaitingBalloon&) = delete;
        WaitingBalloon& operator=(const WaitingBalloon&) = delete;
        ~WaitingBalloon() {
            if (shown) {
                QToolTip::hideText();
            }
        }
    } waiting;
    kelvra::PatchWelcomeMessage(kelvra::WelcomeMessage(std::move(lines)), [this, &waiting] {
        waiting.shown = true;
        // Below Ok, from the fields' left edge: it is wider than the window.
        ShowBalloonAt(this, QPoint(Fields()[0]->x(), controls.ok->geometry().bottom()),
                      AsQString(kelvra::form::WaitingBalloon));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    kelvra::ShowBox(this, QMessageBox::NoIcon, AsQString(kelvra::form::Confirmation));
}

void TForm1::UseDesignFonts() {
    // A label at least as wide as its text, into its room: in the design's
    // face nothing moves.
    const QFontMetrics labelMetrics(font());
    for (QLabel* label : controls.labels) {
        label->resize(std::max(label->width(), labelMetrics.horizontalAdvance(label->text())),
                      label->height());
    }
    fallbackFieldFont = kelvra::FallbackFieldFont(kelvra::FieldPixelSize);
    // At the design's scale it stands in for Fixedsys, whose strokes are two
    // pixels wide: bold, as near as a face comes to it.
    fallbackFieldFont.setBold(!OnAScaledScreen(*this));
    fieldFont = OnAScaledScreen(*this) || !HasFace(kelvra::form::FieldFace)
                    ? fallbackFieldFont
                    : kelvra::FieldFont(kelvra::FieldPixelSize);
    glyphFieldFont = kelvra::GlyphFieldFont();
    DrawInOneFace();
}

void TForm1::DrawInOneFace() {
    using kelvra::form::FieldFaceUsed;
    const FieldFaceUsed used = kelvra::form::FieldFaceFor(Texts());
    const QFont& wanted = used == FieldFaceUsed::Glyphs     ? glyphFieldFont
                          : used == FieldFaceUsed::Fallback ? fallbackFieldFont
                                                            : fieldFont;
    for (QLineEdit* field : Fields()) {
        if (field->font() != wanted) {
            field->setFont(wanted);
        }
    }
}

void TForm1::PlaceOnScreen() {
    // Where the desktop allows it; otherwise the window manager places it.
    const QScreen* desktop = screen();
    const QPoint designed(kelvra::form::Left, kelvra::form::Top);
    if (desktop != nullptr && desktop->availableGeometry().contains(QRect(designed, size()))) {
        move(designed);
    }
}
