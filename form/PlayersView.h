// The companion window "Como os jogadores verão": the five fields' lines
// drawn live as the players will see them in the game's console, for the
// Qt window and the Win32 window alike. It writes nothing.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Balloons.h"
#include "Form1.h"
#include "GameData.h"
#include "GameView.h"
#include "Picture.h"
#include "WelcomePatch.h"

namespace kelvra::form {

inline constexpr std::u16string_view PlayersViewCaption = u"Como os jogadores verão";
inline constexpr std::u16string_view PictureName = u"A mensagem como os jogadores a verão";
inline constexpr std::u16string_view ClientGroupName = u"Cliente";

// The clients it draws as, in the order their choices are shown.
struct ClientChoice {
    GameClient client;
    std::u16string_view text;  // '&' before the access key
};
inline constexpr std::array ClientChoices = {
    ClientChoice{GameClient::Ezquake, u"&ezquake"},
    ClientChoice{GameClient::Fte, u"&FTE"},
};

// The fields as the file would hold them: each line in Windows-1252,
// laid out in its slot.
WelcomeMessage::Lines SlotsOfFields(const FieldTexts& texts);

// The whole number of screen pixels per font pixel for a screen of `dpi`:
// 2 at 96 dpi, as the game's 320-pixel console is drawn on a 640-pixel
// screen, and more on a denser one.
int PictureScaleFor(int dpi);

// What the companion says under the picture: the font it draws with (the
// game's, with the file it came from, or the project's own and why), and
// for which client.
std::u16string FontDescription(const FoundFont& found, GameClient client);

// The picture of the fields, drawn in `found`'s font as `client` draws
// them.
Picture PlayersPicture(const FieldTexts& texts, const FoundFont& found, GameClient client,
                       int scale);

// How many of the symbols' buttons stand in a row, in both windows.
inline constexpr int SymbolsPerRow = 17;

// A symbol of GameSymbols as the companion's button shows it: its glyph
// alone, drawn in `found`'s font as ezquake draws it.
Picture SymbolPicture(const FoundFont& found, unsigned char byte, int scale);

}  // namespace kelvra::form
