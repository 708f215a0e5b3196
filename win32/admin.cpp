// Kelvra Admin for Windows: the window over the "qwprogs.dat" of the
// directory it is started in.
#include <windows.h>

#include <commctrl.h>

#include "Unit1.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        kelvra::win32::TForm1 form(show);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            form.Deliver(message);
        }
        return static_cast<int>(message.wParam);
    } catch (...) {
        // No window to show a box in (no desktop): an exit status says it.
        return 1;
    }
}
