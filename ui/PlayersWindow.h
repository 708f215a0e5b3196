// The companion window "Como os jogadores verão": the main window's five
// fields drawn live in the game's console font, as the chosen client draws
// them. It writes nothing; closing it changes nothing.
#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QWidget>

#include "GameData.h"
#include "GameView.h"
#include "PlayersView.h"

class TPlayersView : public QWidget {
    Q_OBJECT

  public:
    // Looks for the game's font from `gameDirectory`, as the game does.
    TPlayersView(QWidget* owner, const std::string& gameDirectory);

    // Draws `texts` (the fields as they stand) again.
    void Draw(const kelvra::form::FieldTexts& texts);
    // The picture as drawn now, in the window's pixels.
    QImage Drawn() const { return drawn; }
    kelvra::GameClient Client() const { return client; }
    void ChooseClient(kelvra::GameClient chosen);

  private:
    kelvra::FoundFont found;
    kelvra::GameClient client = kelvra::GameClient::Ezquake;
    kelvra::form::FieldTexts texts;
    QImage drawn;
    QLabel* picture = nullptr;
    QLabel* description = nullptr;
    QButtonGroup clients;
};
