// kelvra-admin.exe [FOLDER]: the window over the "qwprogs.dat" of FOLDER,
// by default the folder it is started in.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Failures.h"
#include "Form1.h"
#include "Unit1.h"

namespace {

// The server's folder, asked for with the shell's folder chooser; none when
// the user cancels.
std::optional<std::u16string> AskForServerFolder() {
    // The chooser's new style needs COM on this thread.
    const kelvra::win32::ComApartment apartment;
    const std::u16string title(kelvra::form::AskForDirectoryTitle);
    BROWSEINFOW browse{};
    browse.lpszTitle = kelvra::Wide(title);
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    std::optional<std::u16string> chosen;
    if (PIDLIST_ABSOLUTE folder = SHBrowseForFolderW(&browse); folder != nullptr) {
        std::array<wchar_t, MAX_PATH> path{};
        if (SHGetPathFromIDListW(folder, path.data())) {
            chosen = reinterpret_cast<const char16_t*>(path.data());
        }
        CoTaskMemFree(folder);
    }
    return chosen;
}

// A GUI program has no console to answer in: it answers in a box.
void Answer(std::u16string_view text, UINT icon) {
    const std::u16string shown(text);
    const std::u16string caption(kelvra::form::Caption);
    MessageBoxW(nullptr, kelvra::Wide(shown), kelvra::Wide(caption), MB_OK | icon);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    try {
        const auto arguments = kelvra::form::ArgumentsOfWindowsCommandLine(
            reinterpret_cast<const char16_t*>(GetCommandLineW()));
        kelvra::form::Startup startup = kelvra::form::ParseCommandLine(arguments);
        if (startup.kind == kelvra::form::Startup::Kind::AskForDirectory) {
            const auto chosen = AskForServerFolder();
            if (!chosen) {
                return 0;
            }
            // From here on as if the folder had been given.
            startup = kelvra::form::ParseCommandLine(std::vector{*chosen});
        }
        startup = kelvra::form::EnterStartupDirectory(std::move(startup));
        switch (startup.kind) {
            case kelvra::form::Startup::Kind::Help:
            case kelvra::form::Startup::Kind::Version:
                Answer(startup.text, 0);
                return 0;
            case kelvra::form::Startup::Kind::Refuse:
                Answer(startup.text, MB_ICONERROR);
                return 2;
            case kelvra::form::Startup::Kind::OpenWindow:
            case kelvra::form::Startup::Kind::AskForDirectory:
                break;
        }
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
        kelvra::win32::TForm1 form(show);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            form.Deliver(message);
        }
        return static_cast<int>(message.wParam);
    } catch (const kelvra::win32::NoWindow&) {
        // No window to show a box in (no desktop): an exit status says it.
        return 1;
    } catch (...) {
        // Anything else is told in the stop box, as the window tells it.
        Answer(kelvra::form::FailureBoxText(std::current_exception()), MB_ICONERROR);
        return 1;
    }
}
