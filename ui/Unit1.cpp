#include "Unit1.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>

#include "Application.h"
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
    for (QLineEdit* field : Fields()) {
        field->setValidator(&lineValidator);
    }
    // Ok is neither default nor auto-default, so Enter in a field presses
    // nothing; on Ok itself Enter presses it, as a focused button does on
    // Windows.
    ui->Button2->installEventFilter(this);
    UseDesignFonts();
    PlaceOnScreen();
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { kelvra::ReportFailures(this, [this] { Button2Click(); }); });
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
    }
    return QWidget::eventFilter(watched, event);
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
    QFont windowFont = font();
    windowFont.setPixelSize(DesignPixels(windowFont.pointSize()));
    if (!HasFamily("MS Sans Serif")) {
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

    QFont fieldFont = ui->Edit2->font();
    const int fieldPixels = DesignPixels(fieldFont.pointSize());
    if (!HasFamily("Fixedsys")) {
        fieldFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    fieldFont.setPixelSize(fieldPixels);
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
