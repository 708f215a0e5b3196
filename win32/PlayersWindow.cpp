#include "PlayersWindow.h"

#include <algorithm>

#include "Form1.h"
#include "Utf.h"

namespace kelvra::win32 {
namespace {

constexpr const wchar_t* WindowClass = L"KelvraPlayersView";
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr int FirstChoiceId = 200;
constexpr int FirstSymbolId = 300;
// Margins and gaps, in 96-dpi pixels.
constexpr int Margin = 8;
constexpr int DescriptionHeight = 42;
constexpr int GroupHeight = 44;

// The picture as a bitmap the static control shows: bottom-up rows of
// blue, green and red, each padded to four bytes.
Bitmap BitmapOf(const Picture& drawn) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = drawn.width;
    info.bmiHeader.biHeight = -drawn.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap made(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!made) {
        return made;
    }
    const int stride = (drawn.width * 3 + 3) / 4 * 4;
    auto* rows = static_cast<unsigned char*>(bits);
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const Rgb pixel = drawn.At(x, y);
            unsigned char* at = rows + static_cast<std::size_t>(y) * stride + x * 3;
            at[0] = pixel.blue;
            at[1] = pixel.green;
            at[2] = pixel.red;
        }
    }
    GdiFlush();
    return made;
}

}  // namespace

TPlayersView::TPlayersView(HWND owner, int screenDpi, const std::string& gameDirectory,
                           std::function<void(unsigned char)> inserter)
    : found(FindConsoleFont(gameDirectory)),
      dpi(screenDpi),
      insert(std::move(inserter)),
      font(WindowFont(screenDpi)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TPlayersView::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.lpszClassName = WindowClass;
    RegisterClassExW(&windowClass);
    CreateWindowExW(WS_EX_DLGMODALFRAME, WindowClass, Wide(form::PlayersViewCaption), WindowStyle,
                    CW_USEDEFAULT, 0, 100, 100, owner, nullptr, instance, this);
    if (window == nullptr) {
        throw std::runtime_error("CreateWindowExW failed for the companion");
    }
    const auto child = [&](const wchar_t* className, std::u16string_view text, DWORD style,
                           int id = 0) {
        const HWND made = CreateWindowExW(
            0, className, Wide(text), WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        return made;
    };
    // The picture's static control is named by its text, which a bitmap
    // control does not draw: screen readers read it.
    picture = child(L"STATIC", form::PictureName, SS_BITMAP);
    description = child(L"STATIC", u"", SS_LEFT | SS_NOPREFIX);
    group = child(L"BUTTON", form::ClientGroupName, BS_GROUPBOX);
    for (std::size_t index = 0; index < choices.size(); ++index) {
        const form::ClientChoice& choice = form::ClientChoices[index];
        choices[index] = child(L"BUTTON", choice.text,
                               BS_AUTORADIOBUTTON | WS_TABSTOP | (index == 0 ? WS_GROUP : 0),
                               FirstChoiceId + static_cast<int>(index));
        SendMessageW(choices[index], BM_SETCHECK,
                     choice.client == client ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    // Each button is named by its text, which a bitmap button does not
    // draw: screen readers read it.
    symbolGroup = child(L"BUTTON", form::SymbolsGroupName, BS_GROUPBOX);
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        symbols[index] = child(L"BUTTON", form::GameSymbols[index].name,
                               BS_PUSHBUTTON | BS_BITMAP | WS_TABSTOP | (index == 0 ? WS_GROUP : 0),
                               FirstSymbolId + static_cast<int>(index));
    }
}

TPlayersView::~TPlayersView() {
    if (window != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void TPlayersView::Show() {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetFocus(choices[client == GameClient::Fte ? 1 : 0]);
}

bool TPlayersView::Deliver(MSG& message) {
    return window != nullptr && IsDialogMessageW(window, &message);
}

void TPlayersView::Draw(const form::FieldTexts& given) {
    texts = given;
    const Picture drawn = form::PlayersPicture(texts, found, client, form::PictureScaleFor(dpi));
    Bitmap made = BitmapOf(drawn);
    SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(made.get()));
    bitmap = std::move(made);
    pictureSize = {drawn.width, drawn.height};
    const std::u16string words = form::FontDescription(found, client);
    SetWindowTextW(description, Wide(words));
    DrawSymbols(form::PictureScaleFor(dpi));
    LayOut();
}

void TPlayersView::DrawSymbols(int scale) {
    if (scale == symbolScale) {
        return;
    }
    symbolScale = scale;
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        Bitmap made = BitmapOf(form::SymbolPicture(found, form::GameSymbols[index].byte, scale));
        SendMessageW(symbols[index], BM_SETIMAGE, IMAGE_BITMAP,
                     reinterpret_cast<LPARAM>(made.get()));
        symbolBitmaps[index] = std::move(made);
    }
}

void TPlayersView::LayOut() {
    const auto scaled = [this](int designed) { return MulDiv(designed, dpi, form::DesignDpi); };
    const int margin = scaled(Margin);
    const int width = pictureSize.cx;
    SetWindowPos(picture, nullptr, margin, margin, pictureSize.cx, pictureSize.cy, SWP_NOZORDER);
    int top = margin + pictureSize.cy + margin;
    SetWindowPos(description, nullptr, margin, top, width, scaled(DescriptionHeight), SWP_NOZORDER);
    top += scaled(DescriptionHeight) + margin;
    SetWindowPos(group, nullptr, margin, top, width, scaled(GroupHeight), SWP_NOZORDER);
    const int choiceWidth = (width - 2 * margin) / static_cast<int>(choices.size());
    for (std::size_t index = 0; index < choices.size(); ++index) {
        SetWindowPos(choices[index], nullptr, 2 * margin + choiceWidth * static_cast<int>(index),
                     top + scaled(18), choiceWidth - margin, scaled(18), SWP_NOZORDER);
    }
    top += scaled(GroupHeight) + margin;
    // The symbols' buttons: the glyph and a border around it.
    const int button = GlyphSide * symbolScale + scaled(8);
    const int rows =
        (static_cast<int>(symbols.size()) + form::SymbolsPerRow - 1) / form::SymbolsPerRow;
    const int symbolsHeight = scaled(18) + rows * button + margin;
    SetWindowPos(symbolGroup, nullptr, margin, top, width, symbolsHeight, SWP_NOZORDER);
    for (std::size_t index = 0; index < symbols.size(); ++index) {
        const int row = static_cast<int>(index) / form::SymbolsPerRow;
        const int column = static_cast<int>(index) % form::SymbolsPerRow;
        SetWindowPos(symbols[index], nullptr, 2 * margin + column * button,
                     top + scaled(18) + row * button, button, button, SWP_NOZORDER);
    }
    top += symbolsHeight + margin;
    RECT frame{0, 0, width + 2 * margin, top};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, WS_EX_DLGMODALFRAME);
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK TPlayersView::WindowProcedure(HWND handle, UINT message, WPARAM wParam,
                                               LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TPlayersView*>(creation->lpCreateParams);
        self->window = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TPlayersView*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    // Gone with its owner, the main window: nothing is left to destroy.
    if (message == WM_NCDESTROY) {
        self->window = nullptr;
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    // No exception unwinds into the system's frames; a drawing that fails
    // leaves the last one.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT TPlayersView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam) - FirstChoiceId;
            if (id >= 0 && id < static_cast<int>(choices.size()) && HIWORD(wParam) == BN_CLICKED) {
                client = form::ClientChoices[static_cast<std::size_t>(id)].client;
                Draw(texts);
            }
            const int symbol = LOWORD(wParam) - FirstSymbolId;
            if (symbol >= 0 && symbol < static_cast<int>(symbols.size()) &&
                HIWORD(wParam) == BN_CLICKED) {
                insert(form::GameSymbols[static_cast<std::size_t>(symbol)].byte);
            }
            return 0;
        }
        case WM_CLOSE:
            // Closed, it only hides: the main window opens it again as it
            // was.
            ShowWindow(window, SW_HIDE);
            return 0;
        case WM_DPICHANGED: {
            // Moved to a screen of another scale: drawn again at its whole
            // scale, in its face, where the system suggests.
            dpi = HIWORD(wParam);
            font = WindowFont(dpi);
            const auto face = reinterpret_cast<WPARAM>(font.get());
            SendMessageW(description, WM_SETFONT, face, TRUE);
            SendMessageW(group, WM_SETFONT, face, TRUE);
            for (const HWND choice : choices) {
                SendMessageW(choice, WM_SETFONT, face, TRUE);
            }
            SendMessageW(symbolGroup, WM_SETFONT, face, TRUE);
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Draw(texts);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace kelvra::win32
