#include "Unit1.h"

#include <commctrl.h>
// The annotation service's identifiers, defined here once.
#include <initguid.h>
#include <oleacc.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Balloons.h"
#include "Failures.h"
#include "Windows1252.h"

namespace kelvra::win32 {
namespace {

constexpr wchar_t WindowClass[] = L"KelvraAdminTForm1";
// Control identifiers: clear of IDOK and IDCANCEL, which IsDialogMessage
// sends for Enter and Escape wherever the focus is.
constexpr int FirstControlId = 100;
constexpr UINT_PTR FieldSubclass = 1;
constexpr UINT_PTR BalloonTimer = 1;
constexpr UINT BalloonMilliseconds = 10000;
constexpr UINT_PTR BalloonTool = 1;

std::wstring WideString(std::string_view text) {
    return std::wstring(text.begin(), text.end());
}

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

// The pixel height of the design's faces at `dpi`.
int FaceHeight(int dpi) {
    return MulDiv(form::FacePoints, dpi, 72);
}

// `face`, `pixels` high; the fixed-pitch one asked for as such, so that a
// stand-in for it is fixed-pitch too. No face name: whichever face of that
// pitch the system has.
Font MakeFont(std::string_view face, int pixels, bool fixedPitch = false) {
    const std::wstring name = WideString(face);
    return Font(CreateFontW(
        -pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        fixedPitch ? OUT_TT_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        fixedPitch ? FIXED_PITCH | FF_MODERN : DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
}

// What a font is once the system has mapped it to one of its faces.
struct MappedFace {
    std::u16string name;
    bool fixedPitch;
};

MappedFace MappedFaceOf(HFONT font) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    wchar_t name[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, name);
    TEXTMETRICW metrics{};
    GetTextMetricsW(screen, &metrics);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    // The bit is named backwards: set, it means a variable pitch.
    return {reinterpret_cast<const char16_t*>(name),
            (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0};
}

bool IsNamed(const MappedFace& face, std::string_view name) {
    return std::equal(face.name.begin(), face.name.end(), name.begin(), name.end());
}

// Where Fixedsys draws a box, the fields draw in this face: fixed-pitch, on
// every Windows, with every character of Windows-1252.
constexpr std::string_view FieldFallbackFace = "Courier New";

// The fallback face, or, where the system has no such face (a bare Wine),
// whichever fixed-pitch face it has.
Font FallbackFieldFont(int dpi) {
    Font font = MakeFont(FieldFallbackFace, FaceHeight(dpi), true);
    if (MappedFaceOf(font.get()).fixedPitch) {
        return font;
    }
    return MakeFont({}, FaceHeight(dpi), true);
}

// Fixedsys has one size, made for 96 dpi: on a scaled screen, or where the
// system has no Fixedsys, the fields take the scalable fixed-pitch face,
// sized by the same rule as the labels'.
Font FieldFont(int dpi) {
    if (dpi == form::DesignDpi) {
        Font fixedsys = MakeFont(form::FieldFace, FaceHeight(dpi));
        if (IsNamed(MappedFaceOf(fixedsys.get()), form::FieldFace)) {
            return fixedsys;
        }
    }
    return FallbackFieldFont(dpi);
}

// The width of `text` in `font`.
int TextWidth(HFONT font, std::u16string_view text) {
    const HDC screen = GetDC(nullptr);
    const HGDIOBJ previous = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, Wide(text), static_cast<int>(text.size()), &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return extent.cx;
}

// The window's face at `dpi`: the design's size, or where the system draws
// it wider (another face in its place), the largest size at which every
// label's text fits the room the design leaves it.
Font WindowFont(int dpi) {
    const int smallest = FaceHeight(dpi) / 2;
    for (int pixels = FaceHeight(dpi);; --pixels) {
        Font font = MakeFont(form::WindowFace, pixels);
        const bool fits = form::LabelsFit(
            [&font](std::u16string_view text) { return TextWidth(font.get(), text); }, dpi);
        if (fits || pixels <= smallest) {
            return font;
        }
    }
}

int ScreenDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : form::DesignDpi;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : form::DesignDpi;
}

// The clipboard's text, for as long as it is open.
class OpenClipboardText {
  public:
    explicit OpenClipboardText(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardText() {
        if (open) {
            CloseClipboard();
        }
    }
    OpenClipboardText(const OpenClipboardText&) = delete;
    OpenClipboardText& operator=(const OpenClipboardText&) = delete;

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
    const std::size_t first = std::min<std::size_t>(start, length);
    return {first, std::clamp<std::size_t>(end, first, length)};
}

}  // namespace

ComApartment::ComApartment() noexcept
    : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}

ComApartment::~ComApartment() {
    if (SUCCEEDED(result)) {
        CoUninitialize();
    }
}

std::u16string WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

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
    RECT frame{0, 0, Scaled(form::ClientWidth), Scaled(form::ClientHeight)};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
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
    try {
        MakeControls();
        IAccPropServices* service = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_IAccPropServices, reinterpret_cast<void**>(&service)))) {
            names.reset(service);
            NameForScreenReaders(*names);
        }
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

void TForm1::NameForScreenReaders(IAccPropServices& service) const {
    // A screen reader names an edit control by the text before it, which
    // only the first field has: every field and Ok say what they are.
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        if (!designed.accessibleName.empty()) {
            const std::u16string name(designed.accessibleName);
            service.SetHwndPropStr(controls[i], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_NAME,
                                   Wide(name));
        }
        if (!designed.accessibleDescription.empty()) {
            const std::u16string description(designed.accessibleDescription);
            service.SetHwndPropStr(controls[i], OBJID_CLIENT, CHILDID_SELF, PROPID_ACC_DESCRIPTION,
                                   Wide(description));
        }
    }
}

void TForm1::ForgetScreenReaderNames() noexcept {
    if (names == nullptr) {
        return;
    }
    const std::array properties{PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
    for (const HWND control : controls) {
        if (control != nullptr) {
            names->ClearHwndProps(control, OBJID_CLIENT, CHILDID_SELF, properties.data(),
                                  static_cast<int>(properties.size()));
        }
    }
    names.reset();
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
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        SendMessageW(Field(line), WM_SETFONT, reinterpret_cast<WPARAM>(fieldFont.get()), TRUE);
        DrawInAFaceThatHasItsCharacters(line);
    }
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
    balloon = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                              instance, nullptr);
    if (balloon != nullptr) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // Transparent: a click on the balloon reaches what lies under it.
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
        tool.hwnd = window;
        tool.uId = BalloonTool;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(balloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        SendMessageW(Field(line), EM_LIMITTEXT, MessageLineWidth, 0);
        SetWindowSubclass(Field(line), &TForm1::FieldProcedure, FieldSubclass,
                          reinterpret_cast<DWORD_PTR>(this));
    }
    LayOut();
}

void TForm1::Deliver(MSG& message) {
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
            if (HIWORD(wParam) == EN_CHANGE) {
                for (std::size_t line = 0; line < MessageLineCount; ++line) {
                    if (reinterpret_cast<HWND>(lParam) == Field(line)) {
                        CheckWholeText(line);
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

LRESULT CALLBACK TForm1::FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR data) noexcept {
    auto* self = reinterpret_cast<TForm1*>(data);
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
    return DefSubclassProc(field, message, wParam, lParam);
}

LRESULT TForm1::HandleField(std::size_t line, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND field = Field(line);
    switch (message) {
        case WM_KEYDOWN:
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
            highSurrogate = 0;
            if (!TakeTyped(line, typed)) {
                return 0;
            }
            const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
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
            // Moving on to another control: the next recoloured character
            // is told again. Not when a box or another window takes over.
            if (const auto next = reinterpret_cast<HWND>(wParam);
                next != nullptr && IsChild(window, next)) {
                gameColours.MovedOn(line);
            }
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
    const std::u16string before = text.substr(0, start) + std::u16string(typed);
    const std::u16string candidate = before + text.substr(end);
    const std::u16string composed = Composed(candidate);
    if (const auto refused = FindRefusedCharacter(composed)) {
        ShowBalloon(line, form::RefusalBalloon(*refused));
        return false;
    }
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
                enabled = SendMessageW(field, EM_CANUNDO, 0, 0) != 0 || pasteUndo.Due(Texts());
                break;
            case form::FieldCommand::Cut:
            case form::FieldCommand::Copy:
            case form::FieldCommand::Delete:
                enabled = selected;
                break;
            case form::FieldCommand::Paste:
                enabled = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
                break;
            default:
                break;
        }
        const std::u16string text(item.text);
        AppendMenuW(menu.get(), MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                    static_cast<UINT_PTR>(item.command) + 1, Wide(text));
    }
    return menu;
}

void TForm1::DoFieldCommand(std::size_t line, form::FieldCommand command) {
    const HWND field = Field(line);
    switch (command) {
        case form::FieldCommand::Undo:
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
        case form::FieldCommand::Delete:
            SendMessageW(field, WM_CLEAR, 0, 0);
            break;
        case form::FieldCommand::SelectAll:
            SendMessageW(field, EM_SETSEL, 0, -1);
            break;
        case form::FieldCommand::None:
            break;
    }
}

void TForm1::ShowFieldMenu(std::size_t line, LPARAM at) {
    const HWND field = Field(line);
    SetFocus(field);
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
    if (chosen > 0) {
        DoFieldCommand(line, static_cast<form::FieldCommand>(chosen - 1));
    }
}

void TForm1::CheckWholeText(std::size_t line) {
    const HWND field = Field(line);
    const std::u16string text = WindowText(field);
    const std::u16string composed = Composed(text);
    const auto refused = FindRefusedCharacter(composed);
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
    if (composed != text) {
        SetWindowTextW(field, Wide(composed));
        return;
    }
    accepted[line] = text;
    DrawInAFaceThatHasItsCharacters(line);
}

void TForm1::DrawInAFaceThatHasItsCharacters(std::size_t line) {
    const bool boxed =
        accepted[line].find_first_of(form::FieldFaceDrawsAsBoxes) != std::u16string::npos;
    const HFONT wanted = boxed ? fallbackFieldFont.get() : fieldFont.get();
    const HWND field = Field(line);
    if (reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)) != wanted) {
        SendMessageW(field, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), TRUE);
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
    const auto restored = pasteUndo.Undo(Texts());
    if (!restored) {
        return false;
    }
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        if (WindowText(Field(line)) != (*restored)[line]) {
            SetWindowTextW(Field(line), Wide((*restored)[line]));
        }
    }
    return true;
}

void TForm1::Paste(std::size_t line) {
    const auto before = Texts();
    const HWND field = Field(line);
    const std::u16string clipboard = OpenClipboardText(window).Text();
    const std::u16string text = WindowText(field);
    const auto [start, end] = Selection(field, text.size());
    const auto plan = form::PlanPaste(line, {text, start, end - start}, clipboard);
    if (!plan.refused) {
        // Undoable, as the control's own paste is.
        SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(plan.insertion)));
    }
    for (std::size_t i = 0; i < plan.below.size(); ++i) {
        SetWindowTextW(Field(line + 1 + i), Wide(plan.below[i]));
    }
    pasteUndo.Pasted(before, Texts());
    if (!plan.balloon.empty()) {
        ShowBalloon(line, plan.balloon);
    } else if (const auto balloon = gameColours.Due(line, plan.pasted)) {
        ShowBalloon(line, *balloon);
    }
}

void TForm1::TellOfGameColours(std::size_t line) {
    const HWND field = Field(line);
    DWORD caret = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    const std::u16string typed = WindowText(field).substr(0, caret);
    if (const auto balloon = gameColours.Due(line, typed)) {
        ShowBalloon(line, *balloon);
    }
}

void TForm1::ShowBalloon(std::size_t line, const std::u16string& text) {
    if (balloon == nullptr) {
        return;
    }
    HideBalloon();
    const HWND field = Field(line);
    balloonText = text;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = BalloonTool;
    tool.lpszText = const_cast<wchar_t*>(Wide(balloonText));
    SendMessageW(balloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // Under the field, below the characters typed so far.
    DWORD caret = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    RECT bounds{};
    GetClientRect(field, &bounds);
    POINT under{Scaled(4), bounds.bottom};
    if (caret > 0) {
        const LRESULT place = SendMessageW(field, EM_POSFROMCHAR, caret - 1, 0);
        if (place != -1) {
            under.x = std::min<LONG>(static_cast<short>(LOWORD(place)) + Scaled(8),
                                     bounds.right - Scaled(8));
        }
    }
    ClientToScreen(field, &under);
    SendMessageW(balloon, TTM_TRACKPOSITION, 0, MAKELPARAM(under.x, under.y));
    SendMessageW(balloon, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetTimer(window, BalloonTimer, BalloonMilliseconds, nullptr);
}

void TForm1::HideBalloon() {
    if (balloon == nullptr || balloonText.empty()) {
        return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = BalloonTool;
    SendMessageW(balloon, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    KillTimer(window, BalloonTimer);
    balloonText.clear();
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
    PatchWelcomeMessage(WelcomeMessage(std::move(lines)));
    ShowBox(std::u16string(form::Confirmation), 0);
}

}  // namespace kelvra::win32
