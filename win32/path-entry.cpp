// kelvra-path-entry.exe check|add|remove FOLDER: the installer's entry in
// the user's PATH (HKCU\Environment, value Path), which the installer and
// its uninstaller run from their temporary folder. The value is read and
// written whole, whatever its length, with its type kept (REG_EXPAND_SZ or
// REG_SZ; a new value is REG_EXPAND_SZ, as Windows makes it); a value that
// cannot be taken whole is never written.
//
// Status: 0 changed (check: it can be added), 1 nothing to do (the folder
// is there already, or is not there to remove), 2 the value cannot be
// handled whole (not text, or too long for Windows to use with the folder
// added), 3 the registry refused a step, or the value read back is not the
// one written. With 1, 2 and 3 the value is as it was (but for 3 after the
// write).
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PathEntry.h"

namespace {

enum Status : int { changed = 0, nothingToDo = 1, cannotHandle = 2, refused = 3, usage = 64 };

struct Refused {
    Status status;
};

class Key {
  public:
    Key() {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Environment", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS) {
            throw Refused{refused};
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() { RegCloseKey(key_); }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

struct Value {
    DWORD type = REG_EXPAND_SZ;
    std::wstring text;
};

constexpr const wchar_t* ValueName = L"Path";

// The value whole, or none when there is none.
std::optional<Value> Read(const Key& key) {
    for (;;) {
        DWORD type = 0;
        DWORD size = 0;
        LONG result = RegQueryValueExW(key.get(), ValueName, nullptr, &type, nullptr, &size);
        if (result == ERROR_FILE_NOT_FOUND) {
            return std::nullopt;
        }
        if (result != ERROR_SUCCESS) {
            throw Refused{refused};
        }
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            throw Refused{cannotHandle};
        }
        if (size % sizeof(wchar_t) != 0) {
            throw Refused{cannotHandle};
        }
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
        DWORD read = size;
        result = RegQueryValueExW(key.get(), ValueName, nullptr, &type,
                                  reinterpret_cast<BYTE*>(buffer.data()), &read);
        if (result == ERROR_MORE_DATA) {
            continue;  // grown since it was measured: measured again
        }
        if (result != ERROR_SUCCESS || read > size || read % sizeof(wchar_t) != 0) {
            throw Refused{refused};
        }
        std::wstring_view text(buffer.data(), read / sizeof(wchar_t));
        // The terminating null the registry keeps with the text, if it does.
        while (!text.empty() && text.back() == L'\0') {
            text.remove_suffix(1);
        }
        if (text.find(L'\0') != std::wstring_view::npos) {
            throw Refused{cannotHandle};
        }
        return Value{type, std::wstring(text)};
    }
}

std::wstring Expanded(const Value& value) {
    if (value.type != REG_EXPAND_SZ) {
        return value.text;
    }
    DWORD size = ExpandEnvironmentStringsW(value.text.c_str(), nullptr, 0);
    for (;;) {
        if (size == 0) {
            return value.text;
        }
        std::vector<wchar_t> buffer(size);
        const DWORD needed = ExpandEnvironmentStringsW(value.text.c_str(), buffer.data(), size);
        if (needed <= size) {
            return std::wstring(buffer.data(), needed == 0 ? 0 : needed - 1);
        }
        size = needed;
    }
}

void Write(const Key& key, const Value& value) {
    if (value.text.empty()) {
        if (RegDeleteValueW(key.get(), ValueName) != ERROR_SUCCESS) {
            throw Refused{refused};
        }
    } else {
        const auto bytes = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(key.get(), ValueName, 0, value.type,
                           reinterpret_cast<const BYTE*>(value.text.c_str()),
                           bytes) != ERROR_SUCCESS) {
            throw Refused{refused};
        }
    }
    // Believed only once read back as written.
    const std::optional<Value> back = Read(key);
    const bool same = value.text.empty() ? !back.has_value()
                                         : back.has_value() && back->type == value.type &&
                                               back->text == value.text;
    if (!same) {
        throw Refused{refused};
    }
}

Status Run(std::wstring_view action, std::wstring_view folder) {
    const Key key;
    const Value before = Read(key).value_or(Value{});
    if (action == L"remove") {
        const std::optional<std::wstring> removed =
            kelvra::win32::WithEntryRemoved(before.text, folder);
        if (!removed) {
            return nothingToDo;
        }
        Write(key, Value{before.type, *removed});
        return changed;
    }
    if (kelvra::win32::HasEntry(before.text, Expanded(before), folder)) {
        return nothingToDo;
    }
    const std::wstring added = kelvra::win32::WithEntryAdded(before.text, folder);
    if (added.size() > kelvra::win32::LongestEnvironmentValue) {
        return cannotHandle;
    }
    if (action == L"add") {
        Write(key, Value{before.type, added});
    }
    return changed;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    if (count != 3 || arguments[2][0] == L'\0') {
        return usage;
    }
    const std::wstring_view action = arguments[1];
    if (action != L"check" && action != L"add" && action != L"remove") {
        return usage;
    }
    try {
        return Run(action, arguments[2]);
    } catch (const Refused& refusal) {
        return refusal.status;
    } catch (...) {
        return refused;
    }
}
