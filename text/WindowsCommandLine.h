// How a Windows program's command line is split into its arguments: as the
// C runtime splits it, but for a path's last backslash.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvra {

// Whether the argument begun as `current`, after the arguments `before`,
// is a path.
using TakesPath =
    std::function<bool(const std::vector<std::u16string>& before, std::u16string_view current)>;

// The arguments of `line` (without the program's name), split as the C
// runtime splits them, with one difference in the arguments `takesPath`
// names: inside quotes, a backslash before a quote that ends the argument
// (a space or the line's end after it) is the path's last backslash, and
// the quote closes the argument. So "C:\Jogos\Meu Quake\qw\", as Explorer
// copies a folder's path, is that folder, where the runtime would read a
// quote in the name and run on into the next arguments.
std::vector<std::u16string> SplitWindowsCommandLine(std::u16string_view line,
                                                    const TakesPath& takesPath);

// The rest of a whole command line after the program's name, which the C
// runtime takes up to a space, or between quotes, without escapes.
std::u16string_view AfterProgramName(std::u16string_view line);

}  // namespace kelvra
