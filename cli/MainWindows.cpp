// The program's entry on Windows: arguments come as UTF-16 and go on as
// UTF-8, like everything else inside the program; they are split from the
// command line itself, as the window splits its own.
#include <windows.h>

#include "Command.h"

int wmain(int, wchar_t**) {
    return kelvra::welcome::RunProgram(kelvra::welcome::ArgumentsOfWindowsCommandLine(
        reinterpret_cast<const char16_t*>(::GetCommandLineW())));
}
