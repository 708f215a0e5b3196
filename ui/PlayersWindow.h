// The companion window "Como os jogadores verão": the main window's five
// fields drawn live in the game's console font, as the chosen client draws
// them, and the game's symbols, drawn in that font, to insert. It writes
// nothing; closing it changes nothing.
#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

#include "GameData.h"
#include "GameView.h"
#include "PlayersView.h"

class TPlayersView : public QWidget {
    Q_OBJECT

  public:
    // Looks for the game's font from `gameDirectory`, as the game does; a
    // symbol's button calls `insert` with its byte.
    TPlayersView(QWidget* owner, const std::string& gameDirectory,
                 std::function<void(unsigned char)> insert);

    // Draws `texts` (the fields as they stand) again.
    void Draw(const kelvra::form::FieldTexts& texts);
    // The picture as drawn now, in the window's pixels.
    QImage Drawn() const { return drawn; }
    kelvra::GameClient Client() const { return client; }
    void ChooseClient(kelvra::GameClient chosen);
    // The symbols' buttons, in GameSymbols' order.
    const std::vector<QToolButton*>& SymbolButtons() const { return symbols; }

  private:
    kelvra::FoundFont found;
    kelvra::GameClient client = kelvra::GameClient::Ezquake;
    kelvra::form::FieldTexts texts;
    QImage drawn;
    QLabel* picture = nullptr;
    QLabel* description = nullptr;
    QButtonGroup clients;
    std::vector<QToolButton*> symbols;
    // The symbols drawn again at the scale of the screen the window is on.
    void DrawSymbols(int scale, qreal ratio);
    int symbolScale = 0;
};
