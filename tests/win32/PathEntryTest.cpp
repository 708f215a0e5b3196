// The installer's entry in the user's PATH: added once, and removed so that
// the value is exactly what it was, at any length.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PathEntry.h"

namespace kelvra::win32 {
namespace {

const std::wstring Folder = L"C:\\users\\nobody\\AppData\\Local\\Programs\\Kelvra Admin";

// A PATH of `length` characters made of %…% entries and plain ones, as a
// user's grows.
std::wstring PathOf(std::size_t length) {
    std::wstring path;
    for (int entry = 0; path.size() < length; ++entry) {
        path += entry % 2 == 0 ? L"%USERPROFILE%\\ferramentas\\" : L"C:\\Programas\\outro";
        path += std::to_wstring(entry) + L';';
    }
    path.resize(length);
    if (path.back() == L';') {
        path.back() = L'x';
    }
    return path;
}

TEST(PathEntry, AddedThenRemovedGivesBackTheValueAsItWas) {
    const std::wstring cases[] = {
        L"",
        L"C:\\outro",
        L"C:\\outro;C:\\mais",
        L"C:\\outro;",  // ends with a separator
        L";;C:\\outro;;",
        L"%USERPROFILE%\\bin;%SystemRoot%\\system32",
        PathOf(1'000),
        PathOf(1'023),
        PathOf(1'024),
        PathOf(2'000),
        PathOf(8'000),
    };
    for (const std::wstring& path : cases) {
        SCOPED_TRACE(path.size());
        const std::wstring added = WithEntryAdded(path, Folder);
        EXPECT_EQ(added.substr(0, path.size()), path);
        EXPECT_TRUE(HasEntry(added, added, Folder));
        EXPECT_FALSE(HasEntry(path, path, Folder));
        EXPECT_EQ(WithEntryRemoved(added, Folder), path);
    }
}

TEST(PathEntry, IsFoundAsWindowsComparesFolders) {
    struct Case {
        std::wstring path;
        std::wstring expanded;
        bool has;
    };
    const Case cases[] = {
        {L"C:\\outro;" + Folder, L"", true},
        {Folder + L";C:\\outro", L"", true},
        {L"c:\\USERS\\nobody\\appdata\\local\\programs\\kelvra admin", L"", true},
        {Folder + L"\\", L"", true},
        {L"%LOCALAPPDATA%\\Programs\\Kelvra Admin", Folder, true},
        {L"C:\\users\\nobody\\AppData\\Local\\Programs\\Kelvra Admin 2", L"", false},
        {L"C:\\users\\nobody\\AppData\\Local\\Programs", L"", false},
        {L"\"" + Folder + L"\"", L"", false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(HasEntry(row.path, row.expanded, Folder), row.has);
    }
}

// Only the project's own entry goes, the last one, with one separator; the
// user's other entries, and a copy of the folder the user added, stay.
TEST(PathEntry, RemovedExactlyAndNothingElse) {
    struct Case {
        std::wstring path;
        std::optional<std::wstring> removed;
    };
    const Case cases[] = {
        {Folder, L""},
        {L"C:\\a;" + Folder + L";C:\\b", L"C:\\a;C:\\b"},
        {Folder + L";C:\\b", L"C:\\b"},
        {L"C:\\a;" + Folder + L";" + Folder, L"C:\\a;" + Folder},
        {L"C:\\a;" + Folder + L"\\", std::nullopt},  // the user's, not the one written
        {L"C:\\a;" + Folder + L"x", std::nullopt},
        {L"C:\\a", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(WithEntryRemoved(row.path, Folder), row.removed);
    }
}

}  // namespace
}  // namespace kelvra::win32
