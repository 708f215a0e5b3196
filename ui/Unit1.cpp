#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

#include "Application.h"
#include "FieldFace.h"
#include "GameView.h"
#include "Windows1252.h"
#include "ui_Unit1.h"

namespace {

// The layout is drawn in pixels at 96 dpi, and its fonts are meant at the
// pixel height their point size has there: 8 points are 11 pixels.
constexpr int DesignDpi = 96;
constexpr QPoint DesignPosition(266, 275);

int DesignPixels(int points) {
    return (points * DesignDpi + 36) / 72;
}

bool HasFamily(const char* family) {
    return QFontDatabase::families().contains(QString::fromLatin1(family));
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
    ui->setupUi(this);
    // Fixed size, minimise and close; maximising is not offered.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const auto fields = Fields();
    for (std::size_t line = 0; line < fields.size(); ++line) {
        QLineEdit* field = fields[line];
        validators[line] = std::make_unique<kelvra::TMessageLineValidator>(
            [this, field](const kelvra::RefusedCharacter& refused) {
                ShowBalloon(field, kelvra::RefusalText(refused) + u'.');
            });
        field->setValidator(validators[line].get());
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, line, field](const QString& text) {
            TellOfGameColours(line, text.left(field->cursorPosition()));
        });
    }
    // Ok is neither default nor auto-default, so Enter in a field presses
    // nothing; on Ok itself Enter presses it, as a focused button does on
    // Windows.
    ui->Button2->installEventFilter(this);
    UseDesignFonts();
    PlaceOnScreen();
    DescribeForScreenReaders();
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { kelvra::ReportFailures(this, spare, [this] { Button2Click(); }); });
}

TForm1::~TForm1() = default;

std::array<QLineEdit*, kelvra::MessageLineCount> TForm1::Fields() const {
    return {ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5, ui->Edit6};
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->Button2 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ui->Button2->click();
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
        case QEvent::FocusOut: {
            // Not when the balloon or a menu takes the window's activation
            // for a moment: only when the user moves on.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                toldOfGameColours[line] = false;
            }
            break;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                Paste(line, QApplication::clipboard()->text(QClipboard::Clipboard));
                return true;
            }
            break;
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
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Paste(std::size_t line, const QString& text) {
    QString pasted = text;
    pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (pasted.endsWith(u'\n')) {
        pasted.chop(1);
    }
    QStringList lines;
    for (const QString& piece : pasted.split(u'\n')) {
        lines.append(kelvra::Composed(piece));
    }
    const auto fields = Fields();
    QLineEdit* field = fields[line];
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto refused = kelvra::FindRefusedCharacter(lines[i])) {
            const QString where = lines.size() > 1
                                      ? QStringLiteral(" (linha %1 do texto colado)").arg(i + 1)
                                      : QString();
            ShowBalloon(field, kelvra::RefusalText(*refused) + where +
                                   QStringLiteral(". Nada foi colado."));
            return;
        }
    }
    const auto room = static_cast<qsizetype>(fields.size() - line);
    QStringList told;
    for (qsizetype i = 0; i < std::min(lines.size(), room); ++i) {
        QLineEdit* target = fields[line + static_cast<std::size_t>(i)];
        const QString& composed = lines[i];
        // The first line goes where the cursor is; the others replace the
        // fields below.
        const QString before =
            i == 0
                ? target->text().left(target->cursorPosition()) +
                      target->text().mid(target->cursorPosition() + target->selectedText().size())
                : QString();
        if (before.size() + composed.size() > target->maxLength()) {
            told.append(QStringLiteral("a linha %1 passou de %2 caracteres e foi cortada")
                            .arg(line + static_cast<std::size_t>(i) + 1)
                            .arg(target->maxLength()));
        }
        if (i == 0) {
            target->insert(composed);
        } else {
            target->setText(composed.left(target->maxLength()));
        }
    }
    if (lines.size() > room) {
        told.append(QStringLiteral("%1 linha(s) do texto colado não couberam e não foram coladas")
                        .arg(lines.size() - room));
    }
    if (!told.isEmpty()) {
        QString message = told.join(QStringLiteral("; ")) + u'.';
        message[0] = message[0].toUpper();
        ShowBalloon(field, message);
    } else {
        TellOfGameColours(line, lines.mid(0, room).join(u'\n'));
    }
}

void TForm1::TellOfGameColours(std::size_t line, const QString& text) {
    if (toldOfGameColours[line]) {
        return;
    }
    // The character at the end, the one just typed; else the first one.
    const QString composed = kelvra::Composed(text);
    if (composed.isEmpty()) {
        return;
    }
    auto recoloured = kelvra::FirstRecolouredCharacter(QString(composed.back()));
    if (!recoloured) {
        recoloured = kelvra::FirstRecolouredCharacter(composed);
    }
    if (recoloured) {
        toldOfGameColours[line] = true;
        ShowBalloon(Fields()[line], kelvra::GameViewText(*recoloured) + u'.');
    }
}

void TForm1::ShowBalloon(QLineEdit* field, const QString& text) {
    // Under the field, below the characters typed so far.
    const int typed =
        field->fontMetrics().horizontalAdvance(field->text().left(field->cursorPosition()));
    const QPoint under(std::min(typed, field->width() - 8) + 4, field->height());
    QToolTip::showText(field->mapToGlobal(under), text, field);
}

void TForm1::Button2Click() {
    kelvra::WelcomeMessage::Lines lines;
    const auto fields = Fields();
    for (std::size_t line = 0; line < lines.size(); ++line) {
        lines[line] = kelvra::ToWindows1252(fields[line]->text());
    }
    kelvra::PatchWelcomeMessage(kelvra::WelcomeMessage(std::move(lines)));
    kelvra::ShowBox(this, QMessageBox::NoIcon, QStringLiteral("Alteração de mensagem efetuada!"));
}

void TForm1::UseDesignFonts() {
    // The design faces have one bitmap size each: on a scaled screen they
    // would not grow with the layout, so scalable faces take their place.
    const bool scaled = devicePixelRatioF() != 1.0;
    QFont windowFont = font();
    windowFont.setPixelSize(DesignPixels(windowFont.pointSize()));
    if (scaled || !HasFamily("MS Sans Serif")) {
        // The desktop's sans-serif face is wider: take the largest size at
        // which every label still shows its whole text.
        windowFont.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
        const std::array labels{ui->Label4, ui->Label5, ui->Label6};
        const auto fits = [&labels](const QFont& candidate) {
            const QFontMetrics metrics(candidate);
            for (const QLabel* label : labels) {
                if (metrics.horizontalAdvance(label->text()) > label->width() ||
                    metrics.height() > label->height()) {
                    return false;
                }
            }
            return true;
        };
        while (windowFont.pixelSize() > 6 && !fits(windowFont)) {
            windowFont.setPixelSize(windowFont.pixelSize() - 1);
        }
    }
    setFont(windowFont);

    const int fieldPixels = DesignPixels(ui->Edit2->font().pointSize());
    QFont fieldFont = kelvra::FieldFont(fieldPixels);
    if (scaled || !HasFamily("Fixedsys")) {
        fieldFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fieldFont.setPixelSize(fieldPixels);
    }
    for (QLineEdit* field : Fields()) {
        field->setFont(fieldFont);
    }
}

void TForm1::PlaceOnScreen() {
    // Where the desktop allows it; otherwise the window manager places it.
    const QScreen* desktop = screen();
    if (desktop != nullptr &&
        desktop->availableGeometry().contains(QRect(DesignPosition, size()))) {
        move(DesignPosition);
    }
}

void TForm1::DescribeForScreenReaders() {
    // A screen reader reads the controls in the order of the window's
    // children: top to bottom as drawn, while the class declares them in
    // its own order and Tab keeps the stored order.
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui->Label4, ui->Edit2, ui->Edit3, ui->Edit4, ui->Edit5,
                                         ui->Edit6, ui->Label5, ui->Label6, ui->Button2}) {
        control->raise();
    }
    // The heading names the first field (a label names only one), and every
    // field says which line it is and what it holds.
    ui->Label4->setBuddy(ui->Edit2);
    const auto fields = Fields();
    for (std::size_t line = 0; line < fields.size(); ++line) {
        fields[line]->setAccessibleDescription(
            QStringLiteral("Mensagem de boas-vindas, linha %1 de %2, até %3 caracteres")
                .arg(line + 1)
                .arg(kelvra::MessageLineCount)
                .arg(kelvra::MessageLineWidth));
    }
}
