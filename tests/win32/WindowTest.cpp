// The Win32 window, driven through its own message loop as the keyboard
// drives it (keys posted to the focused control, taken by IsDialogMessage),
// with every message box read and closed by a watcher thread, as a user
// reading it and pressing OK would. Against a sample "qwprogs.dat" in a
// scratch directory.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FieldGlyphFace.h"
#include "Form1.h"
#include "GameDataSupport.h"
#include "GameView.h"
#include "Picture.h"
#include "PlayersView.h"
#include "SampleGameFile.h"
#include "Support.h"
#include "Unit1.h"
#include "WindowCases.h"
#include "Windows1252.h"

namespace kelvra::win32 {
namespace {

using namespace std::chrono_literals;

std::u16string ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return std::u16string(reinterpret_cast<const char16_t*>(name));
}

// How a control draws `text` in its own face, as the system mapped it.
struct Drawn {
    std::string face;
    TEXTMETRICW metrics{};
    SIZE extent{};
    bool fixedPitch = false;  // the metrics' bit, named backwards, clear
    bool hasGlyphs = true;    // for every character of `text`
};

Drawn DrawnIn(HWND control, std::u16string_view text) {
    const HDC dc = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    Drawn drawn;
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    drawn.face = ToUtf8(reinterpret_cast<const char16_t*>(face));
    GetTextMetricsW(dc, &drawn.metrics);
    drawn.fixedPitch = (drawn.metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0;
    GetTextExtentPoint32W(dc, Wide(text), static_cast<int>(text.size()), &drawn.extent);
    std::vector<WORD> glyphs(text.size());
    GetGlyphIndicesW(dc, Wide(text), static_cast<int>(text.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    drawn.hasGlyphs = std::find(glyphs.begin(), glyphs.end(), 0xFFFF) == glyphs.end();
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return drawn;
}

struct SeenBox {
    std::string text;
    std::string caption;
    bool icon = false;
    std::vector<std::string> buttons;
    bool ownedByTheWindow = false;
    bool windowDisabled = false;
};

// Reads each message box of the test's thread as it appears, then presses
// its OK.
class BoxWatcher {
  public:
    explicit BoxWatcher(HWND owner)
        : owner(owner), thread(GetCurrentThreadId()), watcher([this] { Watch(); }) {}
    ~BoxWatcher() {
        stop = true;
        watcher.join();
    }
    std::vector<SeenBox> Boxes() {
        std::lock_guard lock(mutex);
        return boxes;
    }

  private:
    void Watch() {
        while (!stop) {
            HWND box = nullptr;
            EnumThreadWindows(
                thread,
                [](HWND window, LPARAM found) -> BOOL {
                    if (IsWindowVisible(window) && ClassName(window) == u"#32770") {
                        *reinterpret_cast<HWND*>(found) = window;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&box));
            if (box != nullptr && box != last) {
                last = box;
                Read(box);
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    void Read(HWND box) {
        SeenBox seen;
        seen.caption = ToUtf8(WindowText(box));
        seen.ownedByTheWindow = GetWindow(box, GW_OWNER) == owner;
        seen.windowDisabled = !IsWindowEnabled(owner);
        HWND ok = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            const std::u16string kind = ClassName(child);
            const LONG style = GetWindowLongW(child, GWL_STYLE);
            if (kind == u"Button") {
                seen.buttons.push_back(ToUtf8(WindowText(child)));
                if (GetDlgCtrlID(child) == IDOK) {
                    ok = child;
                }
            } else if (kind == u"Static" && (style & SS_TYPEMASK) == SS_ICON) {
                seen.icon = seen.icon ||
                            (IsWindowVisible(child) && SendMessageW(child, STM_GETICON, 0, 0) != 0);
            } else if (kind == u"Static" && GetDlgCtrlID(child) == 0xFFFF) {
                seen.text = ToUtf8(WindowText(child));
            }
        }
        {
            std::lock_guard lock(mutex);
            boxes.push_back(seen);
        }
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
    }

    HWND owner;
    DWORD thread;
    std::atomic<bool> stop{false};
    HWND last = nullptr;
    std::mutex mutex;
    std::vector<SeenBox> boxes;
    std::thread watcher;
};

// A box as the window shows it: its text, the application's caption, the
// stop icon for failures only, one OK, owned by the window and keeping it
// disabled while it shows.
void ExpectBox(const SeenBox& box, const char* text, bool icon) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "Kelvra Admin");
    EXPECT_EQ(box.icon, icon);
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(box.ownedByTheWindow);
    EXPECT_TRUE(box.windowDisabled);
}

constexpr std::size_t Marker = 64;

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SampleLayout layout;
        layout.fillerBefore = Marker;
        WriteNewFile(GameLogicFileName, MakeSampleGameFile(layout));
        form = std::make_unique<TForm1>(SW_SHOWNORMAL);
        SetForegroundWindow(form->Handle());
        SetFocus(form->Field(0));
        Pump();
    }

    // Every message waiting, as the program's loop takes it.
    void Pump() {
        for (int round = 0; round < 3; ++round) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                form->Deliver(message);
            }
            Sleep(5);
        }
    }
    void Key(UINT key) {
        const HWND focus = GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
        Pump();
    }
    // Characters as the keyboard delivers them: one WM_CHAR per UTF-16 unit.
    void Type(std::u16string_view text) {
        for (const char16_t unit : text) {
            PostMessageW(GetFocus(), WM_CHAR, unit, 1);
        }
        Pump();
    }
    void TypeUtf8(const char* text) { Type(FromUtf8(text)); }
    std::string FieldText(std::size_t line) { return ToUtf8(WindowText(form->Field(line))); }
    std::string FocusName() {
        for (std::size_t i = 0; i < form::Controls.size(); ++i) {
            if (form->Control(i) == GetFocus()) {
                return std::string(form::Controls[i].name);
            }
        }
        return "(none)";
    }
    // The five 40-byte slots as they stand in the file.
    std::vector<std::string> Slots() {
        const auto bytes = testing::ReadWholeFile(GameLogicFileName);
        const std::string text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::vector<std::string> slots;
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            slots.push_back(text.substr(static_cast<std::size_t>(SlotByteOffset(Marker, line, 0)),
                                        MessageLineWidth));
        }
        return slots;
    }
    // The text of the balloon the field shows, if any.
    std::string Balloon() {
        std::string text;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM into) -> BOOL {
                if (ClassName(window) != u"tooltips_class32" || !IsWindowVisible(window)) {
                    return TRUE;
                }
                TTTOOLINFOW tool{};
                tool.cbSize = sizeof tool;
                if (!SendMessageW(window, TTM_ENUMTOOLSW, 0, reinterpret_cast<LPARAM>(&tool))) {
                    return TRUE;
                }
                wchar_t buffer[512] = {};
                tool.lpszText = buffer;
                SendMessageW(window, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
                *reinterpret_cast<std::string*>(into) =
                    ToUtf8(reinterpret_cast<const char16_t*>(buffer));
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&text));
        return text;
    }
    void PutOnClipboard(std::u16string_view text) {
        ASSERT_TRUE(OpenClipboard(form->Handle()));
        EmptyClipboard();
        const HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
        auto* units = static_cast<char16_t*>(GlobalLock(data));
        std::copy(text.begin(), text.end(), units);
        units[text.size()] = u'\0';
        GlobalUnlock(data);
        SetClipboardData(CF_UNICODETEXT, data);
        CloseClipboard();
    }

    testing::ScratchDirectory scratch;
    std::unique_ptr<TForm1> form;
};

TEST_F(WindowTest, WindowAsTheLayoutTableHasIt) {
    const HWND window = form->Handle();
    EXPECT_EQ(WindowText(window), form::Caption);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, form->Scaled(form::ClientWidth));
    EXPECT_EQ(client.bottom, form->Scaled(form::ClientHeight));
    RECT frame{};
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.left, form::Left);
    EXPECT_EQ(frame.top, form::Top);
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // At 96 dpi, as the form was drawn.
    EXPECT_EQ(form->Scaled(96), 96);
    // The program's own icon, not the system's default.
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICON), 0u);
    EXPECT_NE(GetClassLongPtrW(window, GCLP_HICONSM), 0u);
}

TEST_F(WindowTest, ControlsAsTheLayoutTableHasThem) {
    const char16_t* classes[] = {u"Static", u"Edit", u"Button"};
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        SCOPED_TRACE(std::string(designed.name));
        const HWND control = form->Control(i);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(ClassName(control), classes[static_cast<int>(designed.kind)]);
        RECT bounds{};
        GetWindowRect(control, &bounds);
        MapWindowPoints(HWND_DESKTOP, form->Handle(), reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ((form::Rect{bounds.left, bounds.top, bounds.right - bounds.left,
                              bounds.bottom - bounds.top}),
                  designed.bounds);
        if (designed.kind != form::Kind::Field) {
            EXPECT_EQ(WindowText(control), designed.text);
        }
        // The face each control is drawn in, as the system picked it.
        const Drawn drawn = DrawnIn(control, designed.text);
        const auto expectedFace =
            designed.kind == form::Kind::Field ? form::FieldFace : form::WindowFace;
        EXPECT_EQ(drawn.face, expectedFace);
        if (designed.kind != form::Kind::Field) {
            // Fixedsys has one size only; the window's face has the design's.
            EXPECT_EQ(drawn.metrics.tmHeight - drawn.metrics.tmInternalLeading,
                      form::DesignPixels(form::FacePoints));
        }
        if (designed.kind == form::Kind::Label) {
            // Every label shows its whole text.
            EXPECT_LE(drawn.extent.cx, designed.bounds.width);
        }
        if (designed.kind == form::Kind::Field) {
            EXPECT_EQ(SendMessageW(control, EM_GETLIMITTEXT, 0, 0), 40);
            EXPECT_TRUE(WindowText(control).empty());
            EXPECT_TRUE(drawn.fixedPitch) << "not a fixed-pitch face";
        }
        if (designed.kind == form::Kind::Button) {
            EXPECT_EQ(GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
        }
    }
}

// On a screen of 144 dpi (150 %) every place and size grows by half, and
// the faces grow, at most by half (the labels' face is sized to their
// texts, which grow by half).
TEST_F(WindowTest, ScalesItsLayoutAndFacesFromNinetySixDpi) {
    const TForm1 large(SW_SHOWNORMAL, 144);
    RECT client{};
    GetClientRect(large.Handle(), &client);
    EXPECT_EQ(client.right, 555);
    EXPECT_EQ(client.bottom, 269);
    const HWND ok = large.Control(form::OkIndex);
    RECT bounds{};
    GetWindowRect(ok, &bounds);
    MapWindowPoints(HWND_DESKTOP, large.Handle(), reinterpret_cast<POINT*>(&bounds), 2);
    EXPECT_EQ((form::Rect{bounds.left, bounds.top, bounds.right - bounds.left,
                          bounds.bottom - bounds.top}),
              (form::Rect{420, 216, 110, 38}));
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(ok, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_GT(-font.lfHeight, form::DesignPixels(form::FacePoints));
    EXPECT_LE(-font.lfHeight, 16);
}

// Moved to a screen of 144 dpi (WM_DPICHANGED), the window lays itself out
// as one made at 144 dpi, in the rectangle the system suggests.
TEST_F(WindowTest, LaysItselfOutAgainOnAScreenOfAnotherScale) {
    const HWND window = form->Handle();
    RECT suggested{40, 30, 40 + 600, 30 + 320};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT placed{};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, 40);
    EXPECT_EQ(placed.right - placed.left, 600);
    const TForm1 made(SW_SHOWNORMAL, 144);
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        RECT moved{};
        RECT fresh{};
        GetWindowRect(form->Control(i), &moved);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&moved), 2);
        GetWindowRect(made.Control(i), &fresh);
        MapWindowPoints(HWND_DESKTOP, made.Handle(), reinterpret_cast<POINT*>(&fresh), 2);
        EXPECT_EQ(moved.left, fresh.left) << form::Controls[i].name;
        EXPECT_EQ(moved.top, fresh.top) << form::Controls[i].name;
        EXPECT_EQ(moved.right - moved.left, fresh.right - fresh.left) << form::Controls[i].name;
        EXPECT_EQ(moved.bottom - moved.top, fresh.bottom - fresh.top) << form::Controls[i].name;
        LOGFONTW movedFont{};
        LOGFONTW freshFont{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form->Control(i), WM_GETFONT, 0, 0)),
                   sizeof movedFont, &movedFont);
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(made.Control(i), WM_GETFONT, 0, 0)),
                   sizeof freshFont, &freshFont);
        EXPECT_EQ(movedFont.lfHeight, freshFont.lfHeight) << form::Controls[i].name;
        EXPECT_EQ(ToUtf8(reinterpret_cast<const char16_t*>(movedFont.lfFaceName)),
                  ToUtf8(reinterpret_cast<const char16_t*>(freshFont.lfFaceName)))
            << form::Controls[i].name;
    }
}

// Every label shows its whole text at the usual scalings (100 % to 200 %);
// at 96 dpi each keeps the design's size exactly.
class Scalings : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(Scalings, LabelsShowTheirWholeTextGrownWithTheScreen) {
    const int dpi = GetParam();
    const TForm1 scaled(SW_SHOWNORMAL, dpi);
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        if (designed.kind == form::Kind::Field) {
            continue;
        }
        const HWND control = scaled.Control(i);
        const SIZE extent = DrawnIn(control, designed.text).extent;
        RECT shown{};
        GetClientRect(control, &shown);
        EXPECT_LE(extent.cx, shown.right) << designed.name << " at " << dpi << " dpi";
        EXPECT_LE(extent.cy, shown.bottom) << designed.name << " at " << dpi << " dpi";
        if (dpi == form::DesignDpi && designed.kind == form::Kind::Label) {
            EXPECT_EQ(shown.right, designed.bounds.width) << designed.name;
        }
        if (designed.kind != form::Kind::Label) {
            continue;
        }
        // Its text as much wider as the screen's scale, within a few per
        // cent (a face's sizes do not scale exactly): of the design's text
        // width at 96 dpi, which is the label's width.
        const int designedWidth = DrawnIn(form->Control(i), designed.text).extent.cx;
        const double scale = static_cast<double>(dpi) / form::DesignDpi;
        EXPECT_NEAR(extent.cx, scale * designedWidth, 0.06 * scale * designedWidth)
            << designed.name << " at " << dpi << " dpi: " << extent.cx << " px, " << designedWidth
            << " at 96";
    }
    // The fields: Fixedsys at 96 dpi; elsewhere a fixed-pitch face that
    // grows with the screen.
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const Drawn drawn = DrawnIn(scaled.Field(line), u"");
        const std::string& name = drawn.face;
        EXPECT_EQ(name == "Fixedsys", dpi == form::DesignDpi) << name << " at " << dpi << " dpi";
        EXPECT_TRUE(drawn.fixedPitch) << name << " at " << dpi;
        if (dpi != form::DesignDpi) {
            EXPECT_GE(drawn.metrics.tmHeight, MulDiv(form::FacePoints, dpi, 72))
                << name << " at " << dpi;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Scalings, ::testing::Values(96, 120, 144, 168, 192),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// Whatever faces the system has (also run in a prefix without the design's
// own): every label shows its whole text within the room the design leaves
// it, clear of the controls beside it, and every field is fixed-pitch.
class Faces : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(Faces, KeepTheLabelsWholeAndTheFieldsFixedPitch) {
    const int dpi = GetParam();
    const TForm1 scaled(SW_SHOWNORMAL, dpi);
    for (std::size_t i = 0; i < form::Controls.size(); ++i) {
        const form::Control& designed = form::Controls[i];
        const HWND control = scaled.Control(i);
        const Drawn drawn = DrawnIn(control, designed.text);
        const std::string& name = drawn.face;
        const SIZE extent = drawn.extent;
        if (designed.kind == form::Kind::Label) {
            RECT shown{};
            GetWindowRect(control, &shown);
            MapWindowPoints(HWND_DESKTOP, scaled.Handle(), reinterpret_cast<POINT*>(&shown), 2);
            EXPECT_LE(extent.cx, shown.right - shown.left) << designed.name << " in " << name;
            EXPECT_LE(extent.cy, shown.bottom - shown.top) << designed.name << " in " << name;
            EXPECT_LE(shown.right,
                      MulDiv(designed.bounds.left + form::LabelRoom(i), dpi, form::DesignDpi))
                << designed.name << " in " << name;
        }
        if (designed.kind == form::Kind::Field) {
            EXPECT_TRUE(drawn.fixedPitch) << designed.name << ": " << name << " is not fixed-pitch";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Faces, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// What the window tells the annotation service of the system. Wine's
// answers every call with E_NOTIMPL, so what a screen reader then reads is
// for Narrator or NVDA to confirm; what the window says is checked here.
class RecordedNames final : public IAccPropServices {
  public:
    std::map<std::pair<HWND, std::string>, std::string> told;

    HRESULT WINAPI QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return 1; }
    ULONG WINAPI Release() override { return 1; }
    HRESULT WINAPI SetHwndPropStr(HWND control, DWORD object, DWORD child, MSAAPROPID property,
                                  LPCWSTR text) override {
        const char* kind = IsEqualGUID(property, PROPID_ACC_NAME)          ? "name"
                           : IsEqualGUID(property, PROPID_ACC_DESCRIPTION) ? "description"
                                                                           : "other";
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF) {
            kind = "not the control itself";
        }
        told[{control, kind}] = ToUtf8(reinterpret_cast<const char16_t*>(text));
        return S_OK;
    }
    HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                 AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                     AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                      AnnoScope) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
        return E_NOTIMPL;
    }
    HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
        return E_NOTIMPL;
    }
};

// A screen reader names an edit control by the text before it, which only
// the first field has: every field and Ok are named and described.
TEST_F(WindowTest, EveryFieldAndOkHasANameAndADescriptionForScreenReaders) {
    RecordedNames names;
    form->NameForScreenReaders(names);
    std::map<std::pair<HWND, std::string>, std::string> expected;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        const std::string number = std::to_string(line + 1);
        expected[{form->Field(line), "name"}] = "Linha " + number;
        expected[{form->Field(line), "description"}] =
            "Mensagem de boas-vindas, linha " + number + " de 5, até 40 caracteres";
    }
    expected[{form->Control(form::OkIndex), "name"}] = "Ok";
    expected[{form->Control(form::OkIndex), "description"}] =
        "Grava a mensagem de boas-vindas em qwprogs.dat";
    EXPECT_EQ(names.told, expected);
}

TEST_F(WindowTest, TabWalksTheFieldsThenOk) {
    EXPECT_EQ(FocusName(), "Edit2");
    for (const char* name : {"Edit3", "Edit4", "Edit5", "Edit6", "Button2", "Edit2"}) {
        Key(VK_TAB);
        EXPECT_EQ(FocusName(), name);
    }
}

struct KeyCase {
    const char* name;
    UINT key;
    bool onOk;
    bool pressesOk;
};

class Keys : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, PressOkOnlyOnOk) {
    const auto& row = GetParam();
    SetFocus(row.onOk ? form->Control(form::OkIndex) : form->Field(2));
    Pump();
    BoxWatcher watcher(form->Handle());
    // A box is modal: shown, and closed by the watcher, while Key delivers
    // the key's messages, every one of which it delivers before it returns.
    Key(row.key);
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), row.pressesOk ? 1u : 0u);
    if (row.pressesOk) {
        EXPECT_EQ(boxes.front().text, "Alteração de mensagem efetuada!");
    }
}

INSTANTIATE_TEST_SUITE_P(Window, Keys,
                         ::testing::Values(KeyCase{"EnterInAField", VK_RETURN, false, false},
                                           KeyCase{"EscapeInAField", VK_ESCAPE, false, false},
                                           KeyCase{"EnterOnOk", VK_RETURN, true, true},
                                           KeyCase{"SpaceOnOk", VK_SPACE, true, true},
                                           KeyCase{"EscapeOnOk", VK_ESCAPE, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, TypedLinesAreWrittenCentredInWindows1252AndConfirmed) {
    TypeUtf8("Olá, ação");
    Key(VK_TAB);
    Key(VK_TAB);
    // "e" and a combining acute accent, as some keyboards send them: one "é".
    Type(u"cafe\u0301");
    Key(VK_TAB);
    Type(std::u16string(45, u'x'));
    Key(VK_TAB);
    Key(VK_TAB);
    EXPECT_EQ(FocusName(), "Button2");
    EXPECT_EQ(FieldText(2), "café");
    EXPECT_EQ(FieldText(3), std::string(40, 'x'));
    BoxWatcher watcher(form->Handle());
    Key(VK_SPACE);
    Pump();
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Alteração de mensagem efetuada!", false);
    // Back where it was, and the window usable again.
    EXPECT_TRUE(IsWindowEnabled(form->Handle()));
    EXPECT_EQ(FocusName(), "Button2");
    EXPECT_EQ(Slots(), (std::vector<std::string>{
                           std::string(15, ' ') + "Ol\xE1, a\xE7\xE3o" + std::string(16, ' '),
                           std::string(40, ' '),
                           std::string(18, ' ') + "caf\xE9" + std::string(18, ' '),
                           std::string(40, 'x'),
                           std::string(40, ' '),
                       }));
}

// Another run holding the file: Ok shows its balloon while it waits (seen
// from another thread, as the window's own is in the wait), then writes
// once the file is free, and the balloon goes.
TEST_F(WindowTest, OkSaysWhileItWaitsForAnotherRun) {
    TypeUtf8("esperou");
    std::optional<MessageLock> held(std::in_place, OperatingSystemCalls());
    const DWORD windowThread = GetCurrentThreadId();
    bool shownWhileWaiting = false;
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EnumThreadWindows(
            windowThread,
            [](HWND window, LPARAM shown) -> BOOL {
                if (ClassName(window) == u"tooltips_class32" && IsWindowVisible(window)) {
                    *reinterpret_cast<bool*>(shown) = true;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&shownWhileWaiting));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held.reset();
    });
    BoxWatcher watcher(form->Handle());
    SetFocus(form->Control(form::OkIndex));
    Key(VK_RETURN);
    other.join();
    EXPECT_TRUE(shownWhileWaiting);
    const auto boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    ExpectBox(boxes[0], "Alteração de mensagem efetuada!", false);
    EXPECT_EQ(Slots()[0], std::string(16, ' ') + "esperou" + std::string(17, ' '));
    EXPECT_EQ(Balloon(), "");
}

TEST_F(WindowTest, EmptyFieldsWriteSpaces) {
    BoxWatcher watcher(form->Handle());
    SetFocus(form->Control(form::OkIndex));
    Key(VK_RETURN);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(Slots(), std::vector<std::string>(5, std::string(40, ' ')));
}

class TypedRefusals : public WindowTest,
                      public ::testing::WithParamInterface<testing::WindowRefusalCase> {};

TEST_P(TypedRefusals, AreNotTakenAndSayWhy) {
    TypeUtf8("ab");
    TypeUtf8(GetParam().typed);
    EXPECT_EQ(FieldText(0), "ab");
    EXPECT_EQ(Balloon(), GetParam().balloon);
}

INSTANTIATE_TEST_SUITE_P(Window, TypedRefusals, ::testing::ValuesIn(testing::WindowRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The warning stays while typing goes on, telling of the character just
// typed, else of the first; moving on to another control takes it away.
TEST_F(WindowTest, RecolouredCharactersAreToldUntilTheFieldIsLeft) {
    TypeUtf8("Bem-vindo, aç");
    EXPECT_EQ(Balloon(), "No jogo, \"ç\" aparece como \"g\" em cor de bronze.");
    TypeUtf8("ã");
    EXPECT_EQ(Balloon(), "No jogo, \"ã\" aparece como \"c\" em cor de bronze.");
    TypeUtf8("o!");
    EXPECT_EQ(Balloon(), "No jogo, \"ç\" aparece como \"g\" em cor de bronze.");
    Key(VK_TAB);
    EXPECT_EQ(Balloon(), "");
    TypeUtf8("é");
    EXPECT_EQ(Balloon(), "No jogo, \"é\" aparece como \"i\" em cor de bronze.");
}

// A balloon takes no click: one on the balloon where it covers another
// field lands in that field, as if the balloon were not there, and closes it.
TEST_F(WindowTest, AClickOnTheBalloonReachesTheFieldUnderIt) {
    TypeUtf8("é");
    ASSERT_NE(Balloon(), "");
    HWND tip = FindWindowW(TOOLTIPS_CLASSW, nullptr);
    while (tip != nullptr && !IsWindowVisible(tip)) {
        tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr);
    }
    ASSERT_NE(tip, nullptr);
    RECT covering{};
    GetWindowRect(tip, &covering);
    std::size_t under = 0;
    RECT overlap{};
    for (std::size_t line = 1; line < MessageLineCount && under == 0; ++line) {
        RECT field{};
        GetWindowRect(form->Field(line), &field);
        if (IntersectRect(&overlap, &covering, &field)) {
            under = line;
        }
    }
    ASSERT_NE(under, 0u) << "the balloon covers no other field";
    SetCursorPos((overlap.left + overlap.right) / 2, (overlap.top + overlap.bottom) / 2);
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, click, sizeof(INPUT)), 2u);
    Pump();
    EXPECT_EQ(GetFocus(), form->Field(under));
    EXPECT_EQ(Balloon(), "");
    TypeUtf8("x");
    EXPECT_EQ(FieldText(0), "é");
    EXPECT_EQ(FieldText(under), "x");
}

class Pastes : public WindowTest, public ::testing::WithParamInterface<testing::WindowPasteCase> {};

TEST_P(Pastes, FillTheFieldsBelowOrSayWhyNot) {
    const auto& row = GetParam();
    const auto line = static_cast<std::size_t>(row.line);
    SetFocus(form->Field(line));
    PutOnClipboard(FromUtf8(row.clipboard));
    SendMessageW(form->Field(line), WM_PASTE, 0, 0);
    Pump();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        EXPECT_EQ(FieldText(i), row.fields[i]) << "field " << i;
    }
    EXPECT_EQ(Balloon(), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Window, Pastes, ::testing::ValuesIn(testing::WindowPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three lines pasted at the end of line 2 fill lines 3 and 4 too: one
// Ctrl+Z gives every field back what it held.
TEST_F(WindowTest, OneUndoTakesBackAWholePaste) {
    const std::vector<std::string> before{"um", "dois", "três", "quatro", ""};
    for (std::size_t line = 0; line < before.size(); ++line) {
        SetFocus(form->Field(line));
        TypeUtf8(before[line].c_str());
    }
    SetFocus(form->Field(1));
    PutOnClipboard(u"A\nB\nC");
    SendMessageW(form->Field(1), WM_PASTE, 0, 0);
    Pump();
    ASSERT_EQ(FieldText(3), "C");
    // Ctrl+Z as the keyboard delivers it: the control's own undo key.
    Type(u"\x1A");
    for (std::size_t line = 0; line < before.size(); ++line) {
        EXPECT_EQ(FieldText(line), before[line]) << "field " << line;
    }
    // The same from the menu of a field the paste replaced, whose own undo
    // has nothing to take back.
    SendMessageW(form->Field(1), WM_PASTE, 0, 0);
    Pump();
    const Menu menu = form->FieldMenu(3);
    EXPECT_EQ(GetMenuState(menu.get(), 0, MF_BYPOSITION) & MF_GRAYED, 0u);
    form->DoFieldCommand(3, form::FieldCommand::Undo);
    for (std::size_t line = 0; line < before.size(); ++line) {
        EXPECT_EQ(FieldText(line), before[line]) << "field " << line << ", from the menu";
    }
}

// Every road by which text enters a field goes through the rule: each with a
// clipboard (or a text) holding a tab, each refused with the field as it was.
enum class Road { Menu, CtrlV, ShiftInsert, Replaced };

struct RoadCase {
    const char* name;
    Road road;
    const char* balloon;
};

void PrintTo(const RoadCase& row, std::ostream* out) {
    *out << row.name;
}

class Roads : public WindowTest, public ::testing::WithParamInterface<RoadCase> {
  protected:
    // The modifier held down while the next keys are delivered.
    void Hold(BYTE key, bool down) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[key] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
};

TEST_P(Roads, AllGoThroughTheRule) {
    const HWND field = form->Field(0);
    SetFocus(field);
    TypeUtf8("ok");
    PutOnClipboard(u"bom\tdia");
    switch (GetParam().road) {
        case Road::Menu:
            // The context menu's "Colar" sends what Ctrl+V sends.
            SendMessageW(field, WM_PASTE, 0, 0);
            break;
        case Road::CtrlV:
            Hold(VK_CONTROL, true);
            PostMessageW(field, WM_KEYDOWN, 'V', 1);
            PostMessageW(field, WM_CHAR, 0x16, 1);
            PostMessageW(field, WM_KEYUP, 'V', static_cast<LPARAM>(0xC0000001));
            Pump();
            Hold(VK_CONTROL, false);
            break;
        case Road::ShiftInsert:
            Hold(VK_SHIFT, true);
            Key(VK_INSERT);
            Hold(VK_SHIFT, false);
            break;
        case Road::Replaced:
            // What a drop or an input method does: the text replaced at once.
            SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"bom\tdia"));
            break;
    }
    Pump();
    EXPECT_EQ(FieldText(0), "ok");
    EXPECT_EQ(Balloon(), GetParam().balloon);
}

INSTANTIATE_TEST_SUITE_P(
    Window, Roads,
    ::testing::Values(
        RoadCase{"Menu", Road::Menu,
                 "O caractere de controle U+0009 não pode ser gravado na mensagem. Nada foi "
                 "colado."},
        RoadCase{"CtrlV", Road::CtrlV,
                 "O caractere de controle U+0009 não pode ser gravado na mensagem. Nada foi "
                 "colado."},
        RoadCase{"ShiftInsert", Road::ShiftInsert,
                 "O caractere de controle U+0009 não pode ser gravado na mensagem. Nada foi "
                 "colado."},
        RoadCase{"Replaced", Road::Replaced,
                 "O caractere de controle U+0009 não pode ser gravado na mensagem."}),
    [](const auto& info) { return std::string(info.param.name); });

// Every accepted character of 0x80-0x9F is drawn as itself: where Fixedsys
// would draw a box, the fields take a fixed-pitch face that has a glyph for
// it, all five together (one message, one face), and Fixedsys again once
// no line holds one; on a scaled screen all five keep their one face.
class OneFace : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(OneFace, EveryAcceptedCharacterHasAGlyphInTheFieldsOneFace) {
    const int dpi = GetParam();
    const bool design = dpi == form::DesignDpi;
    const TForm1 scaled(SW_SHOWNORMAL, dpi);
    SetWindowTextW(scaled.Field(0), L"Bem-vindo");
    const HWND field = scaled.Field(2);
    for (int byte = 0x80; byte <= 0x9F; ++byte) {
        const std::u16string character = FromWindows1252(std::string(1, static_cast<char>(byte)));
        if (character.empty() || FindRefusedCharacter(character)) {
            continue;
        }
        SetWindowTextW(field, Wide(character));
        Pump();
        const Drawn drawn = DrawnIn(field, character);
        const std::string& name = drawn.face;
        const bool boxed = form::FieldFaceDrawsAsBoxes.find(character) != std::u16string_view::npos;
        EXPECT_EQ(name == "Fixedsys", design && !boxed) << "byte " << byte << " in " << name;
        EXPECT_TRUE(drawn.hasGlyphs) << "byte " << byte << " has no glyph in " << name;
        EXPECT_TRUE(drawn.fixedPitch) << name << " is not fixed-pitch";
        // Standing in for Fixedsys, whose strokes are two pixels wide.
        EXPECT_TRUE(!(design && boxed) || drawn.metrics.tmWeight >= FW_BOLD)
            << name << " is not bold";
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            EXPECT_EQ(DrawnIn(scaled.Field(line), u"B").face, name)
                << "line " << line + 1 << " with byte " << byte << " in line 3";
        }
    }
    // Each glyph character a field shows: the glyph face, which draws them.
    for (int byte = 1; byte <= 0xFF; ++byte) {
        const auto character = FieldCharacter(static_cast<unsigned char>(byte));
        if (!character || *character < GlyphCharacterBase) {
            continue;
        }
        const std::u16string text(1, *character);
        SetWindowTextW(field, Wide(text));
        Pump();
        const Drawn drawn = DrawnIn(field, text);
        EXPECT_EQ(drawn.face, std::string(form::GlyphFieldFace())) << "byte " << byte;
        EXPECT_TRUE(drawn.hasGlyphs) << "byte " << byte << " has no glyph in " << drawn.face;
        EXPECT_TRUE(drawn.fixedPitch) << drawn.face << " is not fixed-pitch";
        EXPECT_EQ(DrawnIn(scaled.Field(0), u"B").face, drawn.face) << "byte " << byte;
    }
    SetWindowTextW(field, L"ok");
    Pump();
    const std::string face = DrawnIn(field, u"ok").face;
    EXPECT_EQ(face == "Fixedsys", design) << face;
    for (std::size_t line = 0; line < MessageLineCount; ++line) {
        EXPECT_EQ(DrawnIn(scaled.Field(line), u"ok").face, face) << "line " << line + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Window, OneFace, ::testing::Values(96, 144),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// "Bronze" in a field's menu makes the selection the game's bronze, stored
// as its bytes + 0x80; "Branco" takes it back; without a selection, a
// balloon says what to select.
TEST_F(WindowTest, BronzeAndWhiteRecolourTheSelection) {
    const HWND field = form->Field(1);
    SetFocus(field);
    TypeUtf8("Bem-vindo");
    SendMessageW(field, EM_SETSEL, 9, 9);
    form->DoFieldCommand(1, form::FieldCommand::Bronze);
    Pump();
    EXPECT_EQ(Balloon(), ToUtf8(form::BronzeWithoutSelection));
    SendMessageW(field, EM_SETSEL, 0, 3);
    form->DoFieldCommand(1, form::FieldCommand::Bronze);
    Pump();
    EXPECT_EQ(FieldText(1), "Âåí-vindo");
    EXPECT_NE(Balloon().find("bronze"), std::string::npos) << Balloon();
    SendMessageW(field, EM_SETSEL, 1, 3);
    form->DoFieldCommand(1, form::FieldCommand::White);
    Pump();
    EXPECT_EQ(FieldText(1), "Âem-vindo");
    BoxWatcher watcher(form->Handle());
    SetFocus(form->Control(form::OkIndex));
    Key(VK_SPACE);
    Pump();
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(Slots()[1], std::string(15, ' ') +
                              "\xC2"
                              "em-vindo" +
                              std::string(16, ' '));
}

// The fields' menu's own commands, as both windows must do them:
// "Colar escapes do QuakeC", Bronze, Branco and a symbol of "Símbolos do
// jogo".
class Commands : public WindowTest,
                 public ::testing::WithParamInterface<testing::WindowCommandCase> {};

TEST_P(Commands, DoAsTheMenuSays) {
    const auto& row = GetParam();
    const auto line = static_cast<std::size_t>(row.line);
    const HWND field = form->Field(line);
    SetFocus(field);
    SetWindowTextW(field, Wide(FromUtf8(row.text)));
    SendMessageW(field, EM_SETSEL, row.start, row.start + row.length);
    PutOnClipboard(FromUtf8(row.clipboard));
    using Command = testing::WindowCommandCase::Command;
    switch (row.command) {
        case Command::PasteEscapes:
            form->DoFieldCommand(line, form::FieldCommand::PasteEscapes);
            break;
        case Command::Bronze:
            form->DoFieldCommand(line, form::FieldCommand::Bronze);
            break;
        case Command::White:
            form->DoFieldCommand(line, form::FieldCommand::White);
            break;
        case Command::Symbol:
            form->InsertSymbol(line, row.symbol);
            break;
    }
    Pump();
    for (std::size_t i = 0; i < row.fields.size(); ++i) {
        EXPECT_EQ(FieldText(i), row.fields[i]) << "field " << i;
    }
    EXPECT_EQ(Balloon(), row.balloon);
}

INSTANTIATE_TEST_SUITE_P(Window, Commands, ::testing::ValuesIn(testing::WindowCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every byte but 0x00 and 0x0A pasted as FTE's glyph characters, in lines
// of 40, is stored as itself.
TEST_F(WindowTest, EveryGlyphCharacterPastedIsStoredAsItsByte) {
    std::string bytes;
    for (int byte = 1; byte <= 0xFF; ++byte) {
        if (byte != 0x0A) {
            bytes += static_cast<char>(byte);
        }
    }
    for (std::size_t from = 0; from < bytes.size(); from += 5 * MessageLineWidth) {
        std::u16string clipboard;
        std::vector<std::string> expected;
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            const std::string part =
                line * MessageLineWidth + from < bytes.size()
                    ? bytes.substr(from + line * MessageLineWidth, MessageLineWidth)
                    : std::string();
            for (const char byte : part) {
                clipboard += static_cast<char16_t>(0xE000 + static_cast<unsigned char>(byte));
            }
            clipboard += u"\n";
            // Centred as any line is: the odd space on the right.
            const std::size_t left = (MessageLineWidth - part.size()) / 2;
            expected.push_back(std::string(left, ' ') + part +
                               std::string(MessageLineWidth - part.size() - left, ' '));
        }
        for (std::size_t line = 0; line < MessageLineCount; ++line) {
            SetWindowTextW(form->Field(line), L"");
        }
        SetFocus(form->Field(0));
        PutOnClipboard(clipboard);
        SendMessageW(form->Field(0), WM_PASTE, 0, 0);
        Pump();
        BoxWatcher watcher(form->Handle());
        SetFocus(form->Control(form::OkIndex));
        Key(VK_SPACE);
        Pump();
        ASSERT_EQ(watcher.Boxes().size(), 1u);
        EXPECT_EQ(Slots(), expected) << "from byte " << from;
    }
}

// The fields' menu is Portuguese whatever Windows' language, and its
// "Colar" goes through the paste rule as Ctrl+V does.
TEST_F(WindowTest, FieldMenuInPortugueseWhosePasteGoesThroughTheRule) {
    const HWND field = form->Field(0);
    SetFocus(field);
    TypeUtf8("ok");
    PutOnClipboard(u"bom\tdia");
    const Menu menu = form->FieldMenu(0);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu.get()); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(menu.get(), static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        const UINT state = GetMenuState(menu.get(), static_cast<UINT>(i), MF_BYPOSITION);
        const bool off = (state & MF_SEPARATOR) == 0 && (state & MF_GRAYED) != 0;
        items.push_back(ToUtf8(reinterpret_cast<const char16_t*>(text)) + (off ? " (off)" : ""));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"&Desfazer", "", "Recor&tar (off)", "&Copiar (off)",
                                               "C&olar", "Colar escapes do &QuakeC",
                                               "&Excluir (off)", "", "&Selecionar tudo", "",
                                               "&Bronze", "B&ranco", "Sí&mbolos do jogo", "",
                                               "Como os &jogadores verão\tCtrl+J"}));
    // The symbols' submenu: every symbol by its name, reached by the keys
    // as any menu's items are.
    const HMENU symbols = GetSubMenu(menu.get(), 12);
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(GetMenuItemCount(symbols), static_cast<int>(form::GameSymbols.size()));
    for (std::size_t i = 0; i < form::GameSymbols.size(); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(symbols, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_EQ(ToUtf8(reinterpret_cast<const char16_t*>(text)),
                  ToUtf8(form::GameSymbols[i].name));
    }
    form->DoFieldCommand(0, form::FieldCommand::Paste);
    Pump();
    EXPECT_EQ(FieldText(0), "ok");
    EXPECT_EQ(Balloon(),
              "O caractere de controle U+0009 não pode ser gravado na mensagem. Nada foi colado.");
    form->DoFieldCommand(0, form::FieldCommand::SelectAll);
    form->DoFieldCommand(0, form::FieldCommand::Delete);
    EXPECT_EQ(FieldText(0), "");
}

// The file held open by another program: the system's text, and on a line
// of its own the words the command line gives.
TEST_F(WindowTest, AFileHeldOpenSaysSoInPortuguese) {
    TypeUtf8("Bem-vindo");
    const auto sample = testing::ReadWholeFile(GameLogicFileName);
    const HANDLE held = ::CreateFileW(L"qwprogs.dat", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    SetFocus(form->Control(form::OkIndex));
    {
        BoxWatcher watcher(form->Handle());
        Key(VK_SPACE);
        const auto boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        ExpectBox(boxes[0], "I/O error 32.\nEstá em uso por outro programa.", true);
    }
    ::CloseHandle(held);
    EXPECT_EQ(testing::ReadWholeFile(GameLogicFileName), sample);
}

TEST_F(WindowTest, AFailureIsShownAndOkCanBePressedAgain) {
    TypeUtf8("Bem-vindo");
    const auto sample = testing::ReadWholeFile(GameLogicFileName);
    std::filesystem::remove(GameLogicFileName);
    SetFocus(form->Control(form::OkIndex));
    {
        BoxWatcher watcher(form->Handle());
        Key(VK_SPACE);
        const auto boxes = watcher.Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        ExpectBox(boxes[0], "File not found.", true);
    }
    EXPECT_EQ(FocusName(), "Button2");
    WriteNewFile(GameLogicFileName, sample);
    BoxWatcher watcher(form->Handle());
    Key(VK_SPACE);
    ASSERT_EQ(watcher.Boxes().size(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].text, "Alteração de mensagem efetuada!");
    EXPECT_EQ(Slots()[0], std::string(15, ' ') + "Bem-vindo" + std::string(16, ' '));
}

// The glyph each cell of the five lines must show (-1 empty) when drawn as
// stored: the slot's bytes, spaces empty.
std::vector<std::vector<int>> AsStored(const WelcomeMessage::Lines& stored) {
    std::vector<std::vector<int>> lines;
    for (const std::string& slot : stored) {
        std::vector<int> cells;
        for (const char byte : slot) {
            cells.push_back(byte == ' ' ? -1 : static_cast<unsigned char>(byte));
        }
        lines.push_back(cells);
    }
    return lines;
}

// What `control` shows on the screen, `size` from its top left, read back
// from its window's pixels.
testing::DecodedPicture OnScreen(HWND control, SIZE size) {
    const HDC screen = GetDC(control);
    const HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const HBITMAP copy = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory, copy);
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    GdiFlush();
    testing::DecodedPicture picture{size.cx, size.cy, {}};
    const int stride = (size.cx * 3 + 3) / 4 * 4;
    for (int y = 0; y < size.cy; ++y) {
        const auto* row =
            static_cast<const unsigned char*>(bits) + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < size.cx; ++x) {
            picture.rgb.insert(picture.rgb.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
        }
    }
    SelectObject(memory, previous);
    DeleteObject(copy);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    return picture;
}

// What the companion's picture control shows on the screen, read back
// from its window's pixels, cell by cell.
std::vector<std::vector<int>> ShownGlyphs(const TPlayersView& view) {
    const SIZE size = view.PictureSize();
    const testing::DecodedPicture picture = OnScreen(view.PictureControl(), size);
    std::vector<std::vector<int>> lines;
    for (const auto& row : testing::ReadCells(picture, size.cx / 320)) {
        std::vector<int> cells;
        for (const auto& cell : row) {
            cells.push_back(cell.glyph);
        }
        lines.push_back(cells);
    }
    return lines;
}

// Each byte a field shows as its glyph character is drawn there visibly
// and unlike every other, on a screen of the design's scale and of twice
// it. With KELVRA_SCREENSHOTS naming a folder, the window holding every
// symbol is saved there (fields-DPI.png), to look at.
class GlyphsDrawn : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(GlyphsDrawn, VisibleAndUnlikeEveryOther) {
    const int dpi = GetParam();
    const TForm1 scaled(SW_SHOWNORMAL, dpi);
    const HWND field = scaled.Field(1);
    RECT bounds{};
    GetClientRect(field, &bounds);
    const SIZE size{bounds.right, bounds.bottom};
    // No caret in the field to blink into the pixels.
    SetFocus(scaled.Control(form::OkIndex));
    const auto drawn = [&](std::u16string_view text) {
        SetWindowTextW(field, Wide(text));
        Pump();
        RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return OnScreen(field, size).rgb;
    };
    const std::vector<unsigned char> empty = drawn(u"");
    std::vector<std::pair<int, std::vector<unsigned char>>> seen;
    std::u16string all;
    for (int byte = 1; byte <= 0xFF; ++byte) {
        const auto character = FieldCharacter(static_cast<unsigned char>(byte));
        if (!character || *character < GlyphCharacterBase) {
            continue;
        }
        all += *character;
        const std::vector<unsigned char> pixels = drawn(std::u16string(1, *character));
        EXPECT_NE(pixels, empty) << "byte " << byte << " draws nothing";
        for (const auto& [other, otherPixels] : seen) {
            EXPECT_NE(pixels, otherPixels) << "byte " << byte << " looks like byte " << other;
        }
        seen.emplace_back(byte, pixels);
    }
    EXPECT_EQ(seen.size(), 36u);
    if (const char* folder = std::getenv("KELVRA_SCREENSHOTS")) {
        SetWindowTextW(scaled.Field(0), Wide(FromUtf8("\uE010KTX\uE011 Bem-vindo ao servidor")));
        SetWindowTextW(scaled.Field(1), Wide(all.substr(0, 20)));
        SetWindowTextW(scaled.Field(2), Wide(all.substr(20)));
        SetWindowTextW(scaled.Field(3),
                       Wide(FromUtf8("\uE01D\uE01E\uE01E\uE01F \uE012\uE013 \uE09D\uE090")));
        SetWindowTextW(scaled.Field(4), Wide(FromUtf8("Olá çãõ €‚„…†‡ˆ‰‹‘’“”•–—˜™›")));
        Pump();
        RedrawWindow(scaled.Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT window{};
        GetClientRect(scaled.Handle(), &window);
        const testing::DecodedPicture shot =
            OnScreen(scaled.Handle(), {window.right, window.bottom});
        std::ofstream(std::string(folder) + "/fields-" + std::to_string(dpi) + ".png",
                      std::ios::binary)
            << EncodePng(Picture{shot.width, shot.height, shot.rgb, {}});
    }
}

INSTANTIATE_TEST_SUITE_P(Window, GlyphsDrawn, ::testing::Values(96, 192),
                         [](const auto& info) { return std::to_string(info.param) + "Dpi"; });

// The companion, opened with its key from a field, draws the fields live
// in the font of the server's own data (a pack made here, in ../id1 as a
// server holds it), as the chosen client draws them; it writes nothing.
TEST_F(WindowTest, CompanionDrawsTheFieldsLiveInTheServersFont) {
    std::filesystem::create_directories("quake/qw");
    std::filesystem::create_directories("quake/id1");
    {
        std::ofstream pack("quake/id1/pak0.pak", std::ios::binary);
        pack << testing::GamePack();
    }
    ASSERT_TRUE(SetCurrentDirectoryW(L"quake\\qw"));
    const auto before = testing::ReadWholeFile("../../" + std::string(GameLogicFileName));
    SetFocus(form->Field(0));
    TypeUtf8("[KTX] Bem-vindo");
    SetFocus(form->Field(2));
    TypeUtf8("aÿb &cf00Red");
    // Ctrl+J as the keyboard gives it.
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    Key('J');
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(FieldText(2), "aÿb &cf00Red") << "Ctrl+J typed into the field";
    TPlayersView* view = form->PlayersView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(IsWindowVisible(view->Handle()));
    EXPECT_EQ(ToUtf8(WindowText(view->Handle())), ToUtf8(form::PlayersViewCaption));
    EXPECT_EQ(ToUtf8(WindowText(view->PictureControl())), ToUtf8(form::PictureName));
    UpdateWindow(view->Handle());
    Pump();
    const SIZE size = view->PictureSize();
    ASSERT_GE(size.cx, 320);
    EXPECT_EQ(size.cx % 320, 0);
    EXPECT_EQ(size.cy * 8, size.cx);
    WelcomeMessage::Lines stored =
        form::SlotsOfFields({FromUtf8("[KTX] Bem-vindo"), u"", FromUtf8("aÿb &cf00Red"), u"", u""});
    auto expected = AsStored(stored);
    // ezquake: ÿ (0xFF) leaves its cell empty; the colour code takes none.
    const std::size_t start = stored[2].find('a');
    expected[2][start + 1] = -1;
    expected[2].erase(expected[2].begin() + static_cast<std::ptrdiff_t>(start + 4),
                      expected[2].begin() + static_cast<std::ptrdiff_t>(start + 9));
    expected[2].resize(40, -1);
    EXPECT_EQ(ShownGlyphs(*view), expected);
    std::string words = ToUtf8(WindowText(GetWindow(view->PictureControl(), GW_HWNDNEXT)));
    EXPECT_NE(words.find("pak0.pak"), std::string::npos) << words;

    // Live: a key in a field draws it again.
    SetForegroundWindow(form->Handle());
    SetFocus(form->Field(4));
    TypeUtf8("x");
    UpdateWindow(view->Handle());
    EXPECT_EQ(ShownGlyphs(*view)[4][19], int('x'));

    // FTE draws ÿ.
    HWND fte = nullptr;
    EnumChildWindows(
        view->Handle(),
        [](HWND child, LPARAM into) -> BOOL {
            if (WindowText(child) == u"&FTE") {
                *reinterpret_cast<HWND*>(into) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&fte));
    ASSERT_NE(fte, nullptr);
    SendMessageW(fte, BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(view->Client(), GameClient::Fte);
    UpdateWindow(view->Handle());
    EXPECT_EQ(ShownGlyphs(*view)[2][start + 1], 0xFF);

    // Its symbols, named for screen readers, each a click from the field
    // that last had the focus.
    const auto& buttons = view->SymbolButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(ToUtf8(WindowText(buttons[i])), ToUtf8(form::GameSymbols[i].name));
        EXPECT_TRUE(IsWindowVisible(buttons[i])) << i;
    }
    if (const char* folder = std::getenv("KELVRA_SCREENSHOTS")) {
        RedrawWindow(view->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT client{};
        GetClientRect(view->Handle(), &client);
        const testing::DecodedPicture shot =
            OnScreen(view->Handle(), {client.right, client.bottom});
        std::ofstream(std::string(folder) + "/companion.png", std::ios::binary)
            << EncodePng(Picture{shot.width, shot.height, shot.rgb, {}});
    }
    SendMessageW(buttons[0], BM_CLICK, 0, 0);
    SendMessageW(buttons[15], BM_CLICK, 0, 0);
    Pump();
    EXPECT_EQ(FieldText(4), "x\uE010\uE01F");

    // Moved to a screen of twice the scale: drawn at twice the scale.
    RECT place{};
    GetWindowRect(view->Handle(), &place);
    SendMessageW(view->Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&place));
    EXPECT_EQ(view->PictureSize().cx, size.cx * 2);
    EXPECT_EQ(view->PictureSize().cy, size.cy * 2);

    // Closed, it changed nothing: the fields and the file as they were.
    SendMessageW(view->Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(view->Handle()));
    EXPECT_EQ(FieldText(0), "[KTX] Bem-vindo");
    EXPECT_EQ(FieldText(4), "x\uE010\uE01F");
    EXPECT_EQ(testing::ReadWholeFile("../../" + std::string(GameLogicFileName)), before);
    ASSERT_TRUE(SetCurrentDirectoryW(L"..\\.."));
}

}  // namespace
}  // namespace kelvra::win32
