// The balloon a field shows under its text, as the Windows edit control
// shows one: what was refused and why, and how the game recolours.
#include "Unit1.h"

#include <commctrl.h>

#include "Balloons.h"

namespace kelvra::win32 {
namespace {

constexpr UINT BalloonMilliseconds = 10000;
constexpr UINT_PTR BalloonTool = 1;

}  // namespace

// Registers one tracked tool with an empty text, which ShowBalloon fills in later. If creation
// fails, `balloon` stays null and ShowBalloon and HideBalloon return at once.
void TForm1::MakeBalloon() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    balloon = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                              instance, nullptr);
    if (balloon != nullptr) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // Transparent: a click on the balloon reaches what lies under it.
        tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
        // The window and this id together name the tool, so every later message must carry the
        // same pair.
        tool.hwnd = window;
        tool.uId = BalloonTool;
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(balloon, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TForm1::TellOfGameColours(std::size_t line) {
    const HWND field = Field(line);
    // The caret is at the selection's end: after a recoloured selection,
    // that is what was just made.
    DWORD start = 0;
    DWORD caret = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&caret));
    const std::u16string typed = WindowText(field).substr(0, caret);
    if (const auto balloon = form::GameColoursBalloon(typed)) {
        ShowBalloon(line, *balloon);
    }
}

void TForm1::ShowBalloon(std::size_t line, const std::u16string& text) {
    const HWND field = Field(line);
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
    ShowBalloonAt(under, text);
}

void TForm1::ShowBalloonAt(POINT under, const std::u16string& text) {
    if (balloon == nullptr) {
        return;
    }
    HideBalloon();
    balloonText = text;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window;
    tool.uId = BalloonTool;
    tool.lpszText = const_cast<wchar_t*>(Wide(balloonText));
    SendMessageW(balloon, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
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
    // A Windows timer repeats until killed.
    KillTimer(window, BalloonTimer);
    balloonText.clear();
}

}  // namespace kelvra::win32
