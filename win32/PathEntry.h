// The installer's entry in a PATH value: added at the end, once, and
// removed exactly, every other entry and separator left as it was. Values
// are taken whole, of any length: the installer's own strings stop at 1,024
// characters, and a PATH cut there would lose the user's entries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvra::win32 {

// The longest value Windows puts into a process's environment, without its
// terminating null: a longer PATH would be dropped whole.
inline constexpr std::size_t LongestEnvironmentValue = 32'766;

// Whether `path` has `folder` among its entries: compared as Windows
// compares file names (case aside), a trailing backslash aside, and
// `expanded` (the value with its %…% entries expanded) looked at as well.
bool HasEntry(std::wstring_view path, std::wstring_view expanded, std::wstring_view folder);

// `path` with `folder` as its last entry, after a separator (unless `path`
// is empty).
std::wstring WithEntryAdded(std::wstring_view path, std::wstring_view folder);

// `path` without its last entry that is exactly `folder` (case aside) and
// the one separator that joined it to the others; none when it has no such
// entry.
std::optional<std::wstring> WithEntryRemoved(std::wstring_view path, std::wstring_view folder);

}  // namespace kelvra::win32
