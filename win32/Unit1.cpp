// The window itself: made from the design, laid out for its dpi, its
// messages, and Ok.
#include "Unit1.h"

#include <commctrl.h>
#include <oleacc.h>

#include <stdexcept>
#include <utility>

#include "Failures.h"
#include "Windows1252.h"

namespace kelvra::win32 {
namespace {

constexpr wchar_t WindowClass[] = L"KelvraAdminTForm1";
// Control identifiers: clear of IDOK and IDCANCEL, which IsDialogMessage
// sends for Enter and Escape wherever the focus is.
constexpr int FirstControlId = 100;
constexpr UINT_PTR FieldSubclass = 1;

const wchar_t* ClassOf(form::Kind kind) {
    switch (kind) {
        case form::Kind::Label:
            return L"STATIC";
        case form::Kind::Field:
            return L"EDIT";
        case form::Kind::Button:
            return L"BUTTON";
    }
    return L"STATIC";
}

DWORD StyleOf(form::Kind kind) {
    switch (kind) {
        case form::Kind::Label:
            return SS_LEFT | SS_NOPREFIX;
        case form::Kind::Field:
            return WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
        case form::Kind::Button:
            // Not BS_DEFPUSHBUTTON: Enter in a field presses nothing.
            return WS_TABSTOP | BS_PUSHBUTTON;
    }
    return 0;
}

// The window's caption bar and frame: minimise and close, no maximise,
// no resizing.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A function of user32 that Windows 7, the oldest system the program runs
// on, does not have: looked up at run time, null where it is missing.
template <typename Function>
Function* User32Function(const char* name) {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 != nullptr
               ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
               : nullptr;
}

// The dpi of the monitor `window` is on (Windows 10 1607 on); 0 where the
// system cannot tell.
int WindowDpi(HWND window) {
    static auto* const dpiForWindow = User32Function<UINT WINAPI(HWND)>("GetDpiForWindow");
    return dpiForWindow != nullptr ? static_cast<int>(dpiForWindow(window)) : 0;
}

// The window's outer size for a client area of that size, in a frame drawn
// for `frameDpi` (its monitor's): the frame's own parts scaled for that dpi
// where the system can.
SIZE FrameSize(int clientWidth, int clientHeight, int frameDpi) {
    static auto* const adjustForDpi =
        User32Function<BOOL WINAPI(LPRECT, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr ||
        !adjustForDpi(&frame, WindowStyle, FALSE, 0, static_cast<UINT>(frameDpi))) {
        AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
    }
    return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace

TForm1::TForm1(int show, int drawnAt) : dpi(drawnAt > 0 ? drawnAt : ScreenDpi()) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &TForm1::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // The program's own icon (resource 1), at the sizes the caption and the
    // task bar want.
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED));
    windowClass.lpszClassName = WindowClass;
    // Registered once per process; a second window reuses the class.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw NoWindow("RegisterClassExW failed");
    }
    // The frame as the system draws it for now; a layout drawn for another
    // dpi (drawnAt) sits inside it.
    const auto [width, height] =
        FrameSize(Scaled(form::ClientWidth), Scaled(form::ClientHeight), ScreenDpi());
    // At the design's place where the desktop has room for it there;
    // otherwise where the system puts new windows.
    RECT work{};
    const bool fits = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) &&
                      form::Left >= work.left && form::Top >= work.top &&
                      form::Left + width <= work.right && form::Top + height <= work.bottom;
    const std::u16string caption(form::Caption);
    window = CreateWindowExW(0, WindowClass, Wide(caption), WindowStyle,
                             fits ? form::Left : CW_USEDEFAULT, fits ? form::Top : 0, width, height,
                             nullptr, nullptr, instance, this);
    if (window == nullptr) {
        throw NoWindow("CreateWindowExW failed");
    }
    // Made, the window is on a monitor: drawn for that monitor's dpi from
    // its first frame, which on a second monitor of another scale is not
    // the system's (no WM_DPICHANGED comes at creation).
    if (const int own = WindowDpi(window); drawnAt <= 0 && own > 0 && own != dpi) {
        dpi = own;
        const auto [ownWidth, ownHeight] =
            FrameSize(Scaled(form::ClientWidth), Scaled(form::ClientHeight), dpi);
        SetWindowPos(window, nullptr, 0, 0, ownWidth, ownHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    try {
        MakeControls();
        ConnectScreenReaders();
    } catch (...) {
        // Half made: no window is left behind.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
        throw;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    SetFocus(Field(0));
}

TForm1::~TForm1() {
    if (window != nullptr) {
        ForgetScreenReaderNames();
        // Taken off first: destroyed with its object, the window ends no
        // message loop.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
}

void TForm1::Rescale(int newDpi, const RECT* suggested) {
    if (newDpi <= 0 || newDpi == dpi) {
        return;
    }
    dpi = newDpi;
    LayOut();
    if (suggested != nullptr) {
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::LayOut() {
    // The new faces given to the controls before the old ones go.
    const Font oldWindowFont = std::exchange(windowFont, WindowFont(dpi));
    const Font oldFieldFont = std::exchange(fieldFont, FieldFont(dpi));
    const Font oldFallback = std::exchange(fallbackFieldFont, FallbackFieldFont(dpi));
    const Font oldGlyphs = std::exchange(glyphFieldFont, GlyphFieldFont(dpi));
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        SetWindowPos(controls[i], nullptr, Scaled(designed.bounds.left),
                     Scaled(designed.bounds.top), Scaled(designed.bounds.width),
                     Scaled(designed.bounds.height), SWP_NOZORDER | SWP_NOACTIVATE);
        if (designed.kind != form::Kind::Field) {
            SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(windowFont.get()), TRUE);
        }
        if (designed.kind == form::Kind::Label) {
            WidenToItsText(controls[i], std::u16string(designed.text), windowFont.get());
        }
    }
    // The old faces live until the end of this: every field's handle is
    // another, and each takes its new one.
    DrawInOneFace();
    if (balloon != nullptr) {
        SendMessageW(balloon, TTM_SETMAXTIPWIDTH, 0, Scaled(form::ClientWidth));
    }
}

void TForm1::WidenToItsText(HWND label, const std::u16string& text, HFONT font) const {
    // A face scaled by the screen's dpi is not exactly as much wider: at
    // 120 dpi some texts need a few pixels more than the scaled design
    // gives. Only ever wider, so at 96 dpi nothing moves.
    const int width = TextWidth(font, text);
    RECT shown{};
    GetClientRect(label, &shown);
    if (width > shown.right) {
        SetWindowPos(label, nullptr, 0, 0, width, shown.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

int TForm1::Scaled(int designed) const noexcept {
    return MulDiv(designed, dpi, form::DesignDpi);
}

void TForm1::MakeControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Made in the design's order: top to bottom, which is also the order a
    // screen reader reads and Tab walks them in; placed and given their
    // faces by LayOut, below.
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        const std::u16string text(designed.text);
        const DWORD exStyle = designed.kind == form::Kind::Field ? WS_EX_CLIENTEDGE : 0;
        controls[i] = CreateWindowExW(
            exStyle, ClassOf(designed.kind), Wide(text),
            WS_CHILD | WS_VISIBLE | StyleOf(designed.kind), 0, 0, 0, 0, window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(FirstControlId + static_cast<int>(i))),
            instance, nullptr);
        if (controls[i] == nullptr) {
            throw NoWindow("CreateWindowExW failed for a control");
        }
    }
    MakeBalloon();
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        SendMessageW(Field(line), EM_LIMITTEXT, MessageLineWidth, 0);
        SetWindowSubclass(Field(line), &TForm1::FieldProcedure, FieldSubclass,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    LayOut();
}

void TForm1::Deliver(MSG& message) {
    if (playersView != nullptr && playersView->Deliver(message)) {
        return;
    }
    // The companion's key, anywhere in the window, as its menu item says;
    // taken before it would become a control character in a field.
    if (message.message == WM_KEYDOWN && message.wParam == 'J' && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_MENU) >= 0 && (message.hwnd == window || IsChild(window, message.hwnd))) {
        ShowPlayersView();
        return;
    }
    if (IsDialogMessageW(window, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

LRESULT CALLBACK TForm1::WindowProcedure(HWND handle, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<TForm1*>(creation->lpCreateParams);
        self->window = handle;
        SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        // The fields go before the window: their subclass with them.
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            if (self->Field(line) != nullptr) {
                RemoveWindowSubclass(self->Field(line), &TForm1::FieldProcedure, FieldSubclass);
            }
        }
        self->window = nullptr;
        SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
        return DefWindowProcW(handle, message, wParam, lParam);
    }
    // The outermost boundary: no exception unwinds into the system's frames.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        self->ShowBox(std::u16string(form::UnexpectedFailure), MB_ICONERROR);
        return 0;
    }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == FirstControlId + static_cast<int>(form::OkIndex) &&
                HIWORD(wParam) == BN_CLICKED) {
                PressOk();
                return 0;
            }
            if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_SETFOCUS) {
                for (std::size_t line = 0; line < MessageLineCount; ++line) {
                    if (reinterpret_cast<HWND>(lParam) != Field(line)) {
                        continue;
                    }
                    if (HIWORD(wParam) == EN_CHANGE) {
                        CheckWholeText(line);
                    } else {
                        lastField = line;
                    }
                }
                return 0;
            }
            // Enter comes as IDOK wherever the focus is: it presses Ok only
            // on Ok itself. Escape (IDCANCEL) does nothing.
            if (id == IDOK && GetFocus() == controls[form::OkIndex]) {
                PressOk();
            }
            return 0;
        }
        case WM_ACTIVATE:
            // A plain window does not keep its focused control across a box
            // or another window: this one does.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) {
                    lastFocus = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                SetFocus(lastFocus != nullptr ? lastFocus : Field(0));
            }
            return 0;
        case WM_TIMER:
            if (wParam == BalloonTimer) {
                HideBalloon();
            }
            return 0;
        case WM_MOVE:
            HideBalloon();
            return 0;
        case WM_PARENTNOTIFY:
            // A click anywhere in the window closes the balloon, on a label
            // too, which takes no focus.
            if (const UINT event = LOWORD(wParam);
                event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN || event == WM_MBUTTONDOWN) {
                HideBalloon();
            }
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            HideBalloon();
            return 0;
        case WM_CTLCOLORSTATIC:
            // Labels on the window's own face colour.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DPICHANGED:
            // Moved to a screen of another scale: laid out again from the
            // design, in the rectangle the system suggests.
            Rescale(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            ForgetScreenReaderNames();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

void TForm1::ShowBox(const std::u16string& text, UINT icon) {
    // Owned by the window: it is disabled while the box shows.
    const std::u16string caption(form::Caption);
    MessageBoxW(window, Wide(text), Wide(caption), MB_OK | icon);
}

void TForm1::PressOk() noexcept {
    try {
        Button2Click();
    } catch (...) {
        try {
            ShowBox(form::FailureBoxText(std::current_exception()), MB_ICONERROR);
        } catch (...) {
            ShowBox(std::u16string(form::UnexpectedFailure), MB_ICONERROR);
        }
    }
}

void TForm1::Button2Click() {
    WelcomeMessage::Lines lines;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        lines[line] = ToWindows1252(WindowText(Field(line)));
    }
    // Another run holding the file: said under Ok while Ok waits for it,
    // and drawn at once, as the window draws nothing more until the wait
    // ends. Gone when the change is over, however it ends.
    struct WaitingBalloon {
        TForm1& form;
        bool shown = false;
        explicit WaitingBalloon(TForm1& of) : form(of) {}
        WaitingBalloon(const WaitingBalloon&) = delete;
        WaitingBalloon& operator=(const WaitingBalloon&) = delete;
        ~WaitingBalloon() {
            if (shown) {
                form.HideBalloon();
            }
        }
    } waiting(*this);
    PatchWelcomeMessage(WelcomeMessage(std::move(lines)), [this, &waiting] {
        waiting.shown = true;
        const HWND ok = controls[form::OkIndex];
        RECT bounds{};
        GetClientRect(ok, &bounds);
        POINT under{bounds.right / 2, bounds.bottom};
        ClientToScreen(ok, &under);
        ShowBalloonAt(under, std::u16string(form::WaitingBalloon));
        UpdateWindow(balloon);
    });
    ShowBox(std::u16string(form::Confirmation), 0);
}

}  // namespace kelvra::win32
