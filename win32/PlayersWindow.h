// The companion window "Como os jogadores verão" on Windows: the main
// window's five fields drawn live in the game's console font, as the chosen
// client draws them, and the game's symbols, drawn in that font, to insert.
// Owned by the main window; it writes nothing, and closing it changes
// nothing.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Faces.h"
#include "GameData.h"
#include "GameView.h"
#include "PlayersView.h"

namespace kelvra::win32 {

struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const noexcept { DeleteObject(bitmap); }
};
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

class TPlayersView {
  public:
    // Made hidden, owned by `owner`, for a screen of `dpi`; the game's
    // font looked for from `gameDirectory`, as the game does; a symbol's
    // button calls `insert` with its byte.
    TPlayersView(HWND owner, int dpi, const std::string& gameDirectory,
                 std::function<void(unsigned char)> insert);
    ~TPlayersView();
    TPlayersView(const TPlayersView&) = delete;
    TPlayersView& operator=(const TPlayersView&) = delete;

    HWND Handle() const noexcept { return window; }
    HWND PictureControl() const noexcept { return picture; }
    // Draws `texts` (the fields as they stand) again.
    void Draw(const form::FieldTexts& texts);
    void Show();
    GameClient Client() const noexcept { return client; }
    // The picture's width and height in pixels, as drawn now.
    SIZE PictureSize() const noexcept { return pictureSize; }
    // The symbols' buttons, in GameSymbols' order.
    const std::array<HWND, form::GameSymbols.size()>& SymbolButtons() const noexcept {
        return symbols;
    }
    // Takes a key as a dialog does (Tab, the access keys, the arrows
    // between the clients); true when it was the companion's.
    bool Deliver(MSG& message);

  private:
    static LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void LayOut();

    FoundFont found;
    GameClient client = GameClient::Ezquake;
    form::FieldTexts texts;
    int dpi;
    HWND window = nullptr;
    HWND picture = nullptr;
    HWND description = nullptr;
    HWND group = nullptr;
    std::array<HWND, form::ClientChoices.size()> choices{};
    HWND symbolGroup = nullptr;
    std::array<HWND, form::GameSymbols.size()> symbols{};
    std::array<Bitmap, form::GameSymbols.size()> symbolBitmaps;
    int symbolScale = 0;
    std::function<void(unsigned char)> insert;
    // The symbols drawn again at `scale`, where they are drawn at another.
    void DrawSymbols(int scale);
    Font font;
    Bitmap bitmap;
    SIZE pictureSize{};
};

}  // namespace kelvra::win32
