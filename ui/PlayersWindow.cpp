/*
 * Renders the fields' texts to a picture in the game's font and lets the user pick the client and
 * insert symbols. The constructor finds the font once and builds the controls, but draws nothing:
 * picture, description and symbol icons stay empty until the first Draw. Draw keeps the texts it
 * is given, so that a change of client can draw them again without the caller. Symbol clicks leave
 * through the insert callback, and the window's own texts change only when Draw is called again.
 */
#include "PlayersWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

#include "Controls.h"
#include "Form1.h"
#include "QtText.h"

namespace {

using kelvra::AsQString;
using kelvra::ChildOf;

QPixmap PixmapOf(const kelvra::Picture& drawing, qreal ratio) {
    // The QImage only borrows the picture's bytes, so copy() gives it its own. The explicit stride
    // is needed because rows are packed: 5 pixels take 15 bytes, where QImage would otherwise
    // assume rows padded to 16.
    QPixmap pixmap = QPixmap::fromImage(QImage(drawing.rgb.data(), drawing.width, drawing.height,
                                               drawing.width * 3, QImage::Format_RGB888)
                                            .copy());
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

}  // namespace

TPlayersView::TPlayersView(QWidget* owner, const std::string& gameDirectory,
                           std::function<void(unsigned char)> insert)
    : QWidget(owner, Qt::Tool), found(kelvra::FindConsoleFont(gameDirectory)) {
    setObjectName(QStringLiteral("PlayersView"));
    setWindowTitle(AsQString(kelvra::form::PlayersViewCaption));
    picture = ChildOf<QLabel>(*this);
    picture->setObjectName(QStringLiteral("Picture"));
    picture->setAccessibleName(AsQString(kelvra::form::PictureName));
    description = ChildOf<QLabel>(*this);
    description->setObjectName(QStringLiteral("FontDescription"));
    description->setWordWrap(true);
    description->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto* group = ChildOf<QGroupBox>(*this, AsQString(kelvra::form::ClientGroupName));
    auto row = std::make_unique<QHBoxLayout>();
    for (const kelvra::form::ClientChoice& choice : kelvra::form::ClientChoices) {
        auto* button = ChildOf<QRadioButton>(*group, AsQString(choice.text));
        button->setChecked(choice.client == client);
        clients.addButton(button, static_cast<int>(choice.client));
        row->addWidget(button);
    }
    group->setLayout(row.release());
    // idClicked fires for the user's clicks only, so the setChecked in ChooseClient does not call
    // back into it.
    connect(&clients, &QButtonGroup::idClicked, this,
            [this](int id) { ChooseClient(static_cast<kelvra::GameClient>(id)); });
    auto* symbolGroup = ChildOf<QGroupBox>(*this, AsQString(kelvra::form::SymbolsGroupName));
    auto grid = std::make_unique<QGridLayout>();
    grid->setSpacing(2);
    for (const kelvra::form::GameSymbol& symbol : kelvra::form::GameSymbols) {
        auto* button = ChildOf<QToolButton>(*symbolGroup);
        const QString name = AsQString(symbol.name);
        button->setAccessibleName(name);
        button->setToolTip(name);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this,
                [insert, byte = symbol.byte] { insert(byte); });
        // Taken before the push_back, so it is this button's own position: with 8 to a row, index
        // 9 goes to row 1, column 1.
        const auto index = static_cast<int>(symbols.size());
        grid->addWidget(button, index / kelvra::form::SymbolsPerRow,
                        index % kelvra::form::SymbolsPerRow);
        // DrawSymbols pairs buttons with GameSymbols by index, so this order must stay the
        // table's.
        symbols.push_back(button);
    }
    symbolGroup->setLayout(grid.release());
    auto column = std::make_unique<QVBoxLayout>();
    column->addWidget(picture);
    column->addWidget(description);
    column->addWidget(group);
    column->addWidget(symbolGroup);
    // The window follows its contents' size as the picture changes, and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(column.release());
}

// The client must be one of ClientChoices, since the button looked up by its id is used unchecked.
void TPlayersView::ChooseClient(kelvra::GameClient chosen) {
    client = chosen;
    clients.button(static_cast<int>(chosen))->setChecked(true);
    Draw(texts);
}

void TPlayersView::Draw(const kelvra::form::FieldTexts& given) {
    texts = given;
    // Whole screen pixels per font pixel, for the screen the window is on.
    const QScreen* shown = screen();
    const qreal ratio = devicePixelRatioF();
    // Logical dpi times the ratio gives the screen's real pixels: 96 at ratio 1.5 is 144.
    const int dpi = shown != nullptr ? static_cast<int>(shown->logicalDotsPerInch() * ratio)
                                     : kelvra::form::DesignDpi;
    const kelvra::Picture drawing =
        kelvra::form::PlayersPicture(texts, found, client, kelvra::form::PictureScaleFor(dpi));
    drawn = QImage(drawing.rgb.data(), drawing.width, drawing.height, drawing.width * 3,
                   QImage::Format_RGB888)
                .copy();
    QPixmap pixmap = QPixmap::fromImage(drawn);
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
    DrawSymbols(kelvra::form::PictureScaleFor(dpi), ratio);
    // What a screen reader reads of it: the lines as the terminal view
    // spells the glyphs.
    QString lines;
    for (const std::string& slot : kelvra::form::SlotsOfFields(texts)) {
        lines += AsQString(kelvra::AsTheGameShows(slot, kelvra::ViewTerminal{}, client)).trimmed();
        lines += QLatin1Char('\n');
    }
    picture->setAccessibleDescription(lines.trimmed());
    description->setText(AsQString(kelvra::form::FontDescription(found, client)));
}

// Icons depend on the font and scale, not on texts or client, so redraws while typing stop at the
// first test.
void TPlayersView::DrawSymbols(int scale, qreal ratio) {
    if (scale == symbolScale) {
        return;
    }
    symbolScale = scale;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const QPixmap glyph = PixmapOf(
            kelvra::form::SymbolPicture(found, kelvra::form::GameSymbols[i].byte, scale), ratio);
        symbols[i]->setIcon(QIcon(glyph));
        symbols[i]->setIconSize(glyph.deviceIndependentSize().toSize());
    }
}
