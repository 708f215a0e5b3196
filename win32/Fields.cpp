// The five fields' own behaviour: what is typed and pasted goes through
// the rule, their menu in Portuguese, one undo for a whole paste, and the
// face each is drawn in.
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "Balloons.h"
#include "GameView.h"
#include "Windows1252.h"

namespace kelvra::win32 {
namespace {

// The menu command of the symbol `index` of GameSymbols: past every
// FieldCommand's (which are theirs + 1).
constexpr UINT_PTR SymbolCommand(std::size_t index) {
    // None is one of the commands and takes the id None + 1, so the first symbol gets None + 2,
    // the second None + 3, and so on. ShowFieldMenu subtracts SymbolCommand(0) to get the index
    // back.
    return static_cast<UINT_PTR>(form::FieldCommand::None) + 1 + index + 1;
}

// The clipboard's text, for as long as it is open.
class OpenClipboardText {
  public:
    // Opening can fail, for instance while another program holds the clipboard. The result is kept
    // because only a successful open may be matched by a close.
    explicit OpenClipboardText(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardText() {
        if (open) {
            CloseClipboard();
        }
    }
    OpenClipboardText(const OpenClipboardText&) = delete;
    OpenClipboardText& operator=(const OpenClipboardText&) = delete;

    // Empty text stands for every failure alike: clipboard not opened, no Unicode text on it, or
    // memory that cannot be locked. The handle stays the clipboard's property, so it is unlocked
    // after copying but not freed.
    std::u16string Text() const {
        if (!open) {
            return {};
        }
        const HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data == nullptr) {
            return {};
        }
        const auto* units = static_cast<const char16_t*>(GlobalLock(data));
        if (units == nullptr) {
            return {};
        }
        // The block's size bounds the search for the terminator, as the block may be larger than
        // its text or lack a terminator. A 12-byte block gives room for 6 units, and the copy ends
        // at the first NUL among them or after the sixth.
        const std::size_t room = GlobalSize(data) / sizeof(char16_t);
        std::u16string text(units, std::find(units, units + room, u'\0'));
        GlobalUnlock(data);
        return text;
    }

  private:
    bool open;
};

// The field's selection (the caret where none), within its `length` units.
std::pair<std::size_t, std::size_t> Selection(HWND field, std::size_t length) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // The positions come from the control and the length from a separately read text, so both are
    // clamped to keep the callers' substr in range. With a length of 5, positions 7 and 9 become 5
    // and 5, an empty selection at the end.
    const std::size_t first = std::min<std::size_t>(start, length);
    return {first, std::clamp<std::size_t>(end, first, length)};
}

}  // namespace

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One unit more than the length, because GetWindowTextW counts the terminator in the room it
    // is given. The resize below then cuts the string to the units really copied, dropping the
    // terminator.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

LRESULT CALLBACK TForm1::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) noexcept {
    // The subclass data is the form's address, so the form must outlive the subclassing of its
    // fields.
    auto* self = reinterpret_cast<TForm1*>(data);
    // No exception may leave a window procedure that Windows calls, and noexcept would end the
    // program. Whatever HandleField throws therefore ends here as a box, and the message counts as
    // handled.
    try {
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            if (self->Field(line) == field) {
                return self->HandleField(line, message, wParam, lParam);
            }
        }
    } catch (...) {
        self->ShowBox(std::u16string(form::UnexpectedFailure), MB_ICONERROR);
        return 0;
    }
    // Reached only for a window that is none of the five fields; it keeps its default behaviour.
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT TForm1::HandleField(std::size_t line, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND field = Field(line);
    switch (message) {
        case WM_KEYDOWN:
            // The key's WM_CHAR comes after its WM_KEYDOWN, so a balloon raised by this very key
            // stays up until the next key, the loss of focus or its timer.
            HideBalloon();
            // Shift+Insert pastes too, and the edit control would paste it
            // itself, past the rule: the same paste as Ctrl+V's.
            if (wParam == VK_INSERT && (GetKeyState(VK_SHIFT) & 0x8000) != 0 &&
                (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
                Paste(line);
                return 0;
            }
            break;
        case WM_CHAR: {
            const auto unit = static_cast<char16_t>(wParam);
            // Editing keys (Backspace, Ctrl+A, ...) stay the control's own;
            // Ctrl+Backspace's DEL would go in as a character.
            if (unit < 0x20) {
                break;
            }
            if (unit == 0x7F) {
                return 0;
            }
            // A character past U+FFFF arrives as two WM_CHAR messages. The first half is held back
            // so that the pair is judged as one character: U+1F600 comes as D83D, then DE00, and
            // only the second message goes on to TakeTyped.
            if (IsHighSurrogate(unit)) {
                highSurrogate = unit;
                return 0;
            }
            std::u16string typed;
            if (IsLowSurrogate(unit) && highSurrogate != 0) {
                typed = {highSurrogate, unit};
            } else {
                typed = {unit};
            }
            // Cleared whichever unit came, so that a half left without its partner cannot join a
            // later one.
            highSurrogate = 0;
            // False means that nothing is left for the control to do: the character was refused,
            // or TakeTyped has already dealt with the composed text itself.
            if (!TakeTyped(line, typed)) {
                return 0;
            }
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
            // Only after the control has inserted the character, since the text up to the caret is
            // what gets examined.
            TellOfGameColours(line);
            return result;
        }
        case WM_PASTE:
            Paste(line);
            return 0;
        case WM_UNDO:
        case EM_UNDO:
            // Ctrl+Z, Alt+Backspace and the menu's "Desfazer": a whole paste
            // taken back in every field it filled, else the field's own.
            if (UndoPaste()) {
                return TRUE;
            }
            break;
        case WM_CONTEXTMENU:
            ShowFieldMenu(line, lParam);
            return 0;
        case WM_KILLFOCUS:
            HideBalloon();
            break;
        default:
            break;
    }
    return DefSubclassProc(field, message, wParam, lParam);
}

bool TForm1::TakeTyped(std::size_t line, std::u16string_view typed) {
    const HWND field = Field(line);
    const std::u16string text = WindowText(field);
    const auto [start, end] = Selection(field, text.size());
    // The text as it would stand after the key: what is typed takes the place of the selection.
    // The part up to the new caret is kept apart because the caret's place is worked out from it
    // below.
    const std::u16string before = text.substr(0, start) + std::u16string(typed);
    const std::u16string candidate = before + text.substr(end);
    const std::u16string composed = Composed(candidate);
    if (const auto refused = FindRefusedCharacter(composed)) {
        ShowBalloon(line, form::RefusalBalloon(*refused));
        return false;
    }
    // Nothing to compose, so the control inserts the character itself and its own undo covers it.
    if (composed == candidate) {
        return true;
    }
    // An accent typed after its letter: the one composed character it makes.
    if (composed.size() <= MessageLineWidth) {
        SetWindowTextW(field, Wide(composed));
        const auto caret = static_cast<WPARAM>(Composed(before).size());
        SendMessageW(field, EM_SETSEL, caret, static_cast<LPARAM>(caret));
        TellOfGameColours(line);
    }
    return false;
}

Menu TForm1::FieldMenu(std::size_t line) const {
    const HWND field = Field(line);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    Menu menu(CreatePopupMenu());
    for (const form::FieldMenuItem& item : form::FieldMenu) {
        if (item.command == form::FieldCommand::None) {
            AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        bool enabled = true;
        switch (item.command) {
            case form::FieldCommand::Undo:
                // Either undo is enough to enable the item, since EM_UNDO tries the whole paste
                // first and then the field's own.
                enabled = SendMessageW(field, EM_CANUNDO, 0, 0) != 0 || pasteUndo.Due(Texts());
                break;
            case form::FieldCommand::Cut:
            case form::FieldCommand::Copy:
            case form::FieldCommand::Delete:
                enabled = selected;
                break;
            case form::FieldCommand::Paste:
            case form::FieldCommand::PasteEscapes:
                enabled = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
                break;
            default:
                break;
        }
        if (item.command == form::FieldCommand::Symbols) {
            const HMENU symbols = CreatePopupMenu();
            for (std::size_t index = 0; index < form::GameSymbols.size(); ++index) {
                AppendMenuW(symbols, MF_STRING, SymbolCommand(index),
                            Wide(form::GameSymbols[index].name));
            }
            // The menu owns it from here, and destroys it with itself.
            AppendMenuW(menu.get(), MF_POPUP, reinterpret_cast<UINT_PTR>(symbols), Wide(item.text));
            continue;
        }
        std::u16string text(item.text);
        if (item.command == form::FieldCommand::PlayersView) {
            text += u'\t';
            text += form::PlayersViewKey;
        }
        // The id is the command plus one because TrackPopupMenu returns 0 when nothing is chosen;
        // ShowFieldMenu takes the one off again.
        AppendMenuW(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                    static_cast<UINT_PTR>(item.command) + 1, Wide(text));
    }
    return menu;
}

void TForm1::DoFieldCommand(std::size_t line, form::FieldCommand command) {
    const HWND field = Field(line);
    switch (command) {
        case form::FieldCommand::Undo:
            // Sent to the field rather than handled here, so that it passes through HandleField,
            // where a whole paste is taken back first.
            SendMessageW(field, EM_UNDO, 0, 0);
            break;
        case form::FieldCommand::Cut:
            SendMessageW(field, WM_CUT, 0, 0);
            break;
        case form::FieldCommand::Copy:
            SendMessageW(field, WM_COPY, 0, 0);
            break;
        case form::FieldCommand::Paste:
            // The same paste as Ctrl+V's.
            Paste(line);
            break;
        case form::FieldCommand::PasteEscapes:
            Paste(line, true);
            break;
        case form::FieldCommand::Delete:
            SendMessageW(field, WM_CLEAR, 0, 0);
            break;
        case form::FieldCommand::SelectAll:
            SendMessageW(field, EM_SETSEL, 0, -1);
            break;
        case form::FieldCommand::Bronze:
        case form::FieldCommand::White:
            RecolourSelection(line, command == form::FieldCommand::Bronze);
            break;
        case form::FieldCommand::PlayersView:
            ShowPlayersView();
            break;
        case form::FieldCommand::Symbols:
        case form::FieldCommand::None:
            break;
    }
}

void TForm1::ShowFieldMenu(std::size_t line, LPARAM at) {
    const HWND field = Field(line);
    SetFocus(field);
    // The halves are signed: on a screen to the left of the primary one x is negative, and FFF6
    // must be read as -10, not 65526.
    POINT place{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        // From the keyboard (Shift+F10, the menu key): at the field.
        RECT bounds{};
        GetWindowRect(field, &bounds);
        place = {bounds.left + Scaled(4), bounds.bottom};
    }
    const Menu menu = FieldMenu(line);
    const auto chosen = static_cast<int>(TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON,
                                                        place.x, place.y, 0, window, nullptr));
    // Symbols are tested first, as their ids lie above those of the commands and would otherwise
    // be cast to a FieldCommand that does not exist. A dismissed menu gives 0 and does nothing.
    if (static_cast<UINT_PTR>(chosen) >= SymbolCommand(0)) {
        InsertSymbol(line,
                     form::GameSymbols[static_cast<std::size_t>(chosen) - SymbolCommand(0)].byte);
    } else if (chosen > 0) {
        DoFieldCommand(line, static_cast<form::FieldCommand>(chosen - 1));
    }
}

void TForm1::CheckWholeText(std::size_t line) {
    const HWND field = Field(line);
    const std::u16string text = WindowText(field);
    const std::u16string composed = Composed(text);
    const auto refused = FindRefusedCharacter(composed);
    // A text that is merely too long is put back without a balloon; only a refused character is
    // explained.
    if (refused || composed.size() > MessageLineWidth) {
        // Text that came in by a road the keys and pastes above do not see
        // (a drop, an input method): the field as it was, and why.
        SetWindowTextW(field, Wide(accepted[line]));
        const auto end = static_cast<WPARAM>(accepted[line].size());
        SendMessageW(field, EM_SETSEL, end, static_cast<LPARAM>(end));
        if (refused) {
            ShowBalloon(line, form::RefusalBalloon(*refused));
        }
        return;
    }
    // Decomposed text is replaced by its composed form and not recorded in this pass: what is
    // stored in accepted here is already composed, within the width and free of refused
    // characters.
    if (composed != text) {
        SetWindowTextW(field, Wide(composed));
        return;
    }
    // Recorded before the face is chosen, because DrawInOneFace looks at accepted and not at the
    // fields.
    accepted[line] = text;
    DrawInOneFace();
    if (playersView != nullptr && IsWindowVisible(playersView->Handle())) {
        playersView->Draw(Texts());
    }
}

void TForm1::RecolourSelection(std::size_t line, bool bronze) {
    const HWND field = Field(line);
    const std::u16string text = WindowText(field);
    const auto [start, end] = Selection(field, text.size());
    if (start == end) {
        ShowBalloon(line, std::u16string(bronze ? form::BronzeWithoutSelection
                                                : form::WhiteWithoutSelection));
        return;
    }
    const std::u16string recoloured = Recoloured(text.substr(start, end - start), bronze);
    // As typed: replaced through the field, which the rule checks, and
    // taken back by its undo.
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(recoloured)));
    // The new text is selected again, its end taken from its own length. This comes before
    // TellOfGameColours, which reads the text up to the end of the selection.
    SendMessageW(field, EM_SETSEL, start, static_cast<LPARAM>(start + recoloured.size()));
    TellOfGameColours(line);
}

void TForm1::ShowPlayersView() {
    if (playersView == nullptr) {
        // The game's data is looked for from the folder the window writes
        // its qwprogs.dat in.
        std::wstring folder(MAX_PATH, L'\0');
        // On success the result is the length without the terminator; when the buffer is too small
        // it is the size needed with it. Hence a result above the buffer's size means growing and
        // asking again, and the resize after that leaves just the path.
        DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
        if (length > folder.size()) {
            folder.resize(length);
            length = GetCurrentDirectoryW(length, folder.data());
        }
        folder.resize(length);
        // Made on the first call and kept, so later calls only redraw and show it. The callback
        // reads lastField when a symbol is picked, not when the companion is made, and it holds
        // the form's address, so the companion must not outlive the form.
        playersView = std::make_unique<TPlayersView>(
            window, dpi,
            ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(folder.data()),
                                       folder.size())),
            [this](unsigned char byte) { InsertSymbol(lastField, byte); });
    }
    playersView->Draw(Texts());
    playersView->Show();
}

void TForm1::DrawInOneFace() {
    // One choice is made from all five accepted lines together, so a single character in one line
    // changes the face of every field.
    const form::FieldFaceUsed used = form::FieldFaceFor(accepted);
    const HFONT wanted = used == form::FieldFaceUsed::Glyphs     ? glyphFieldFont.get()
                         : used == form::FieldFaceUsed::Fallback ? fallbackFieldFont.get()
                                                                 : fieldFont.get();
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        // Fields already in the wanted face are left alone, which spares a redraw each time the
        // text changes.
        if (reinterpret_cast<HFONT>(SendMessageW(Field(line), WM_GETFONT, 0, 0)) != wanted) {
            SendMessageW(Field(line), WM_SETFONT, reinterpret_cast<WPARAM>(wanted), TRUE);
        }
    }
}

form::FieldTexts TForm1::Texts() const {
    form::FieldTexts texts;
    for (std::size_t line = 0; line < texts.size(); ++line) {
        texts[line] = WindowText(Field(line));
    }
    return texts;
}

bool TForm1::UndoPaste() {
    // The fields' present texts are handed over so that the paste is taken back only while it is
    // still due; otherwise the caller falls back on the field's own undo.
    const auto restored = pasteUndo.Undo(Texts());
    if (!restored) {
        return false;
    }
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        // Only fields that differ are rewritten, since setting a text moves the caret and empties
        // the control's undo, even if the text is the same.
        if (WindowText(Field(line)) != (*restored)[line]) {
            SetWindowTextW(Field(line), Wide((*restored)[line]));
        }
    }
    return true;
}

void TForm1::Paste(std::size_t line, bool escapes) {
    // The temporary closes the clipboard at the end of this statement, so it is not held open
    // while the text is read for escapes or a balloon is shown.
    std::u16string clipboard = OpenClipboardText(window).Text();
    if (escapes) {
        form::EscapedPaste read = form::ReadEscapedPaste(clipboard);
        if (!read.balloon.empty()) {
            ShowBalloon(line, read.balloon);
            return;
        }
        clipboard = std::move(read.text);
    }
    PasteText(line, clipboard, escapes);
}

void TForm1::InsertSymbol(std::size_t line, unsigned char byte) {
    // A byte without a field character inserts nothing. Any other goes in as a one-character
    // paste, replacing the selection and undone like a paste.
    if (const auto character = FieldCharacter(byte)) {
        PasteText(line, std::u16string(1, *character), false);
    }
}

void TForm1::PasteText(std::size_t line, const std::u16string& pasted, bool escapesRead) {
    // Taken before any field changes: together with the texts afterwards it is what the undo of
    // the whole paste works from.
    const auto before = Texts();
    const HWND field = Field(line);
    const std::u16string text = WindowText(field);
    const auto [start, end] = Selection(field, text.size());
    const auto plan = form::PlanPaste(line, {text, start, end - start}, pasted, escapesRead);
    if (!plan.refused) {
        // Undoable, as the control's own paste is.
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(plan.insertion)));
    }
    for (std::size_t i = 0; i < plan.below.size(); ++i) {
        SetWindowTextW(Field(line + 1 + i), Wide(plan.below[i]));
    }
    pasteUndo.Pasted(before, Texts());
    // Shown last, because ShowBalloon places itself by the caret, which the insertion has moved.
    if (!plan.balloon.empty()) {
        ShowBalloon(line, plan.balloon);
    }
}

}  // namespace kelvra::win32
