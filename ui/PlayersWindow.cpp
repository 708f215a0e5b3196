#include "PlayersWindow.h"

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

}  // namespace

TPlayersView::TPlayersView(QWidget* owner, const std::string& gameDirectory)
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
    connect(&clients, &QButtonGroup::idClicked, this,
            [this](int id) { ChooseClient(static_cast<kelvra::GameClient>(id)); });
    auto column = std::make_unique<QVBoxLayout>();
    column->addWidget(picture);
    column->addWidget(description);
    column->addWidget(group);
    column->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(column.release());
}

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
