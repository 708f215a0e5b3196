#include "PathEntry.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace kelvra::win32 {
namespace {

std::wstring_view WithoutTrailingBackslash(std::wstring_view name) {
    while (name.size() > 1 && name.back() == L'\\') {
        name.remove_suffix(1);
    }
    return name;
}

// As Windows compares file names: case aside, nothing else.
bool SameName(std::wstring_view one, std::wstring_view other) {
    return CompareStringOrdinal(one.data(), static_cast<int>(one.size()), other.data(),
                                static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
}

bool SameFolder(std::wstring_view one, std::wstring_view other) {
    return SameName(WithoutTrailingBackslash(one), WithoutTrailingBackslash(other));
}

struct Entry {
    std::size_t start;
    std::size_t length;
};

std::vector<Entry> Entries(std::wstring_view path) {
    std::vector<Entry> entries;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find(L';', start), path.size());
        entries.push_back({start, end - start});
        start = end + 1;
    }
    return entries;
}

bool Lists(std::wstring_view path, std::wstring_view folder) {
    for (const Entry& entry : Entries(path)) {
        if (SameFolder(path.substr(entry.start, entry.length), folder)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool HasEntry(std::wstring_view path, std::wstring_view expanded, std::wstring_view folder) {
    return Lists(path, folder) || Lists(expanded, folder);
}

std::wstring WithEntryAdded(std::wstring_view path, std::wstring_view folder) {
    // A separator even after one the value ends with: removing the entry
    // with the separator before it then gives back the value as it was.
    std::wstring added(path);
    if (!added.empty()) {
        added += L';';
    }
    added += folder;
    return added;
}

std::optional<std::wstring> WithEntryRemoved(std::wstring_view path, std::wstring_view folder) {
    const std::vector<Entry> entries = Entries(path);
    for (std::size_t index = entries.size(); index-- > 0;) {
        const Entry& entry = entries[index];
        const std::wstring_view name = path.substr(entry.start, entry.length);
        if (!SameName(name, folder)) {
            continue;
        }
        std::wstring removed(path);
        if (index > 0) {
            // The separator before it, which the installer wrote with it.
            removed.erase(entry.start - 1, entry.length + 1);
        } else if (entries.size() > 1) {
            removed.erase(entry.start, entry.length + 1);
        } else {
            removed.clear();
        }
        return removed;
    }
    return std::nullopt;
}

}  // namespace kelvra::win32
