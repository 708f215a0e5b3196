// The main window on Windows, in plain Win32: five entry fields, one per
// line of the welcome message, and Ok, which writes them into
// "qwprogs.dat". Built of the same design as the Qt window, and deciding
// through the same rules; it only presents.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Balloons.h"
#include "Faces.h"
#include "Form1.h"
#include "PlayersWindow.h"
#include "Utf.h"
#include "WelcomePatch.h"

struct IAccPropServices;

namespace kelvra::win32 {

// Thrown when the window cannot be made (no desktop to make it on).
class NoWindow : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct MenuDeleter {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
using Menu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;

// COM on this thread for as long as it lives, as the annotation service
// needs it.
class ComApartment {
  public:
    ComApartment() noexcept;
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    HRESULT result;
};

template <typename Interface>
struct ComReleaser {
    void operator()(Interface* object) const noexcept { object->Release(); }
};

class TForm1 {
  public:
    // Makes and shows the window, at the design's place, drawn for `drawnAt` dpi
    // (0: the screen's); throws NoWindow.
    explicit TForm1(int show = SW_SHOWNORMAL, int drawnAt = 0);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle() const noexcept { return window; }
    // The controls, in the design's order (form::Controls).
    HWND Control(std::size_t index) const noexcept { return controls[index]; }
    HWND Field(std::size_t line) const noexcept { return controls[form::FieldIndex(line)]; }
    // The pixels of `designed` 96-dpi pixels on this screen.
    int Scaled(int designed) const noexcept;

    // One message of the thread's queue, with the keyboard handled as in a
    // dialog: Tab and Shift+Tab between the controls, Space on Ok.
    void Deliver(MSG& message);

    // The selected text of field `line` in the game's bronze, or back in
    // white; without a selection, a balloon says what to select.
    void RecolourSelection(std::size_t line, bool bronze);
    // Opens the companion "Como os jogadores verão", or brings it up.
    void ShowPlayersView();
    // The character of a game symbol's byte at the caret of field `line`,
    // as a paste of it.
    void InsertSymbol(std::size_t line, unsigned char byte);
    // The companion, once opened; none before.
    TPlayersView* PlayersView() const noexcept { return playersView.get(); }

    // Writes the five fields, as they stand, into the file, then confirms.
    // Failures are left to the caller: the outermost error reporting.
    void Button2Click();

    // The fields' own right-click menu, in Portuguese whatever Windows'
    // language, as made for field `line` now (shown at the point of a
    // right click, or at the field for Shift+F10), and what its commands do.
    Menu FieldMenu(std::size_t line) const;

    // Gives every field and Ok the name and the description a screen
    // reader reads (the design's) through the system's annotation service.
    void NameForScreenReaders(IAccPropServices& service) const;
    void DoFieldCommand(std::size_t line, form::FieldCommand command);

  private:
    static LRESULT CALLBACK WindowProcedure(HWND, UINT, WPARAM, LPARAM) noexcept;
    static LRESULT CALLBACK FieldProcedure(HWND, UINT, WPARAM, LPARAM, UINT_PTR,
                                           DWORD_PTR) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleField(std::size_t line, UINT message, WPARAM wParam, LPARAM lParam);
    void MakeControls();
    // Every control at its place and size for the window's dpi, in its
    // face, each label at least as wide as its text: from the design, when
    // the window is made and again on a screen of another scale.
    void LayOut();
    // LayOut for `newDpi`, the window in the rectangle `suggested`
    // (WM_DPICHANGED's).
    void Rescale(int newDpi, const RECT* suggested);
    // Ok pressed: Button2Click inside the outermost error reporting.
    void PressOk() noexcept;
    // A typed character, as the Qt window's validator takes it: composed
    // with what is before it, and refused with a balloon when the rule
    // refuses it. True when the field is left to insert it itself.
    bool TakeTyped(std::size_t line, std::u16string_view typed);
    // The clipboard's text into field `line` and those below; with
    // `escapes`, read with the command line's --escapes rule first.
    void Paste(std::size_t line, bool escapes = false);
    // `pasted` into field `line` and those below, as a paste; with
    // `escapesRead`, it was read from escapes already.
    void PasteText(std::size_t line, const std::u16string& pasted, bool escapesRead);
    form::FieldTexts Texts() const;
    // Takes back the last paste in every field it filled, when the fields
    // still hold what it left; false when the undo is the field's own.
    bool UndoPaste();
    void ShowFieldMenu(std::size_t line, LPARAM at);
    // The last line of the rule, whatever changed the field: a text it
    // refuses is taken back.
    void CheckWholeText(std::size_t line);
    // The five fields in their face, or all in the fallback face while a
    // line holds a character their face draws as a box.
    void DrawInOneFace();
    // A label at least as wide as its text in its face.
    void WidenToItsText(HWND label, const std::u16string& text, HFONT font) const;
    void TellOfGameColours(std::size_t line);
    // A balloon under the characters typed so far in field `line`, as the
    // Qt window's tip; gone at the next key, when the field is left, or
    // after a while.
    void ShowBalloon(std::size_t line, const std::u16string& text);
    // A balloon at `under`, in screen coordinates.
    void ShowBalloonAt(POINT under, const std::u16string& text);
    void HideBalloon();
    // The balloon's tooltip window, with its one tool; none where the
    // system makes none.
    void MakeBalloon();
    static constexpr UINT_PTR BalloonTimer = 1;
    void ShowBox(const std::u16string& text, UINT icon);

    // First made, last gone: the controls' screen-reader names need it.
    ComApartment apartment;
    // The system's annotation service; none where it has none.
    std::unique_ptr<IAccPropServices, ComReleaser<IAccPropServices>> names;
    // The annotation service, and the names given through it, where the
    // system has one.
    void ConnectScreenReaders();
    // Takes the names back before the controls go.
    void ForgetScreenReaderNames() noexcept;
    HWND window = nullptr;
    std::array<HWND, form::Controls.size()> controls{};
    int dpi = form::DesignDpi;
    Font windowFont;
    Font fieldFont;
    Font fallbackFieldFont;
    GlyphFaceAdded glyphFace;
    Font glyphFieldFont;
    // The balloon: a tracking tooltip of the window's own, with one tool.
    HWND balloon = nullptr;
    std::u16string balloonText;
    // The control that had the focus when the window was last deactivated
    // (by a box, or another window): it gets it back.
    HWND lastFocus = nullptr;
    // The field that last had the focus: the companion's symbols go there.
    std::size_t lastField = 0;
    // The first half of a character outside the BMP, typed as two units.
    char16_t highSurrogate = 0;
    // Each field's text as last accepted.
    std::array<std::u16string, MessageLineCount> accepted{};
    form::PasteUndo pasteUndo;
    std::unique_ptr<TPlayersView> playersView;
};

std::u16string WindowText(HWND window);

}  // namespace kelvra::win32
