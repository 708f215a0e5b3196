#include "Backup.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "Problems.h"
#include "WelcomePatch.h"

namespace kelvra {
namespace {

// N of a name "<file>.~N~", if it is one: its decimal digits, of any
// length, as cp takes them (no leading zero).
std::optional<std::string> BackupNumber(std::string_view file, std::string_view name) {
    if (name.size() < file.size() + 4 || !name.starts_with(file) ||
        !name.substr(file.size()).starts_with(".~") || !name.ends_with('~')) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(file.size() + 2, name.size() - file.size() - 3);
    if (digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::string(digits);
}

// Whether the number `a` is above `b` (both without leading zeros).
bool NumberAbove(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

// The number after `digits` ("" standing for zero): "9" → "10".
std::string NextNumber(std::string digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return digits;
        }
        *digit = '0';
    }
    return "1" + digits;
}

// Whether a call failed because its name was taken already.
bool NameTaken(int error) {
    return ProblemOfSystemError(error) == PathProblem::Exists;
}

std::string Numbered(std::string_view file, std::string_view number) {
    return std::string(file) + ".~" + std::string(number) + "~";
}

// The names in the current directory; none when it cannot be listed (a
// taken name is then found at the rename).
std::vector<std::string> NamesHere() {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    return names;
}

// Removes the temporary copy unless it became the backup.
class Temporary {
  public:
    Temporary(SystemCalls& calls, std::string name) : calls_(calls), name_(std::move(name)) {}
    ~Temporary() {
        if (!kept_) {
            calls_.Remove(name_.c_str());
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const char* name() const noexcept { return name_.c_str(); }
    void Keep() noexcept { kept_ = true; }

  private:
    SystemCalls& calls_;
    std::string name_;
    bool kept_ = false;
};

// A new file of a name no other program takes: a random one, hidden.
std::pair<FileHandle, std::string> CreateTemporary(SystemCalls& calls) {
    std::random_device random;
    for (int attempt = 0;; ++attempt) {
        char digits[17] = {};
        const unsigned long long value =
            (static_cast<unsigned long long>(random()) << 32) | random();
        std::to_chars(digits, digits + 16, value, 16);
        std::string name = std::string(".") + GameLogicFileName + ".kelvra-" + digits;
        const FileHandle handle = Retried(
            calls, [&] { return calls.CreateNew(name.c_str()); },
            [](FileHandle created) { return created != NoFileHandle; });
        if (handle != NoFileHandle) {
            return {handle, std::move(name)};
        }
        const int error = calls.LastError();
        if (!NameTaken(error) || attempt == 16) {
            throw BackupDirectoryRefused(FailureFromSystemError(error));
        }
    }
}

// Whether `name` is a temporary copy's, as CreateTemporary names them.
bool IsTemporaryName(std::string_view name) {
    const std::string start = std::string(".") + GameLogicFileName + ".kelvra-";
    if (!name.starts_with(start)) {
        return false;
    }
    const std::string_view digits = name.substr(start.size());
    return !digits.empty() && digits.size() <= 16 &&
           std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

BackupExists::BackupExists(std::string name)
    : std::runtime_error(
          "já existe, e uma cópia de segurança nunca substitui um arquivo; nada "
          "foi gravado"),
      name_(std::move(name)) {}

namespace {

// Whether `rule` names a simple backup among `names`: simple itself, or
// existing where no numbered backup is there yet.
bool NamesSimple(std::string_view file, const BackupRule& rule,
                 std::span<const std::string> names) {
    return rule.control == BackupControl::Simple ||
           (rule.control == BackupControl::Existing &&
            std::none_of(names.begin(), names.end(), [file](const std::string& name) {
                return BackupNumber(file, name).has_value();
            }));
}

}  // namespace

std::string BackupName(std::string_view file, const BackupRule& rule,
                       std::span<const std::string> names) {
    const BackupControl control = rule.control;
    // "" stands for no numbered backup yet.
    std::string highest;
    for (const std::string& name : names) {
        if (const auto number = BackupNumber(file, name); number && NumberAbove(*number, highest)) {
            highest = *number;
        }
    }
    if (control == BackupControl::Simple ||
        (control == BackupControl::Existing && highest.empty())) {
        return std::string(file) + rule.simpleSuffix;
    }
    return Numbered(file, NextNumber(highest));
}

namespace {

// The backup's name by `control`, and whether it is a simple one (also
// with a suffix that looks numbered, ".~1~"); BackupExists when a simple
// one's is taken.
std::pair<std::string, bool> FreeBackupName(SystemCalls& calls, const BackupRule& rule) {
    const std::vector<std::string> names = NamesHere();
    std::string name = BackupName(GameLogicFileName, rule, names);
    const bool simple = NamesSimple(GameLogicFileName, rule, names);
    if (FileStatus there;
        simple && Retried(
                      calls, [&] { return calls.StatusOfPath(name.c_str(), there); },
                      [](bool known) { return known; })) {
        throw BackupExists(name);
    }
    return {std::move(name), simple};
}

}  // namespace

std::string CheckBackup(SystemCalls& calls, const BackupRule& rule) {
    std::string name = FreeBackupName(calls, rule).first;
    const auto mayCreate = [&] { return calls.MayCreateHere(); };
    if (!Retried(calls, mayCreate, [](bool may) { return may; })) {
        throw BackupDirectoryRefused(FailureFromSystemError(calls.LastError()));
    }
    return name;
}

std::string MakeBackup(SystemCalls& calls, const BackupRule& rule, bool* durable) {
    // Read alone: its close has nothing to tell once the copy is made.
    CheckedFile source(calls, GameLogicFileName, Access::ReadOnly);
    return MakeBackup(calls, rule, source, durable);
}

std::string MakeBackup(SystemCalls& calls, const BackupRule& rule, CheckedFile& source,
                       bool* durable) {
    for (const std::string& left : NamesHere()) {
        if (IsTemporaryName(left)) {
            calls.Remove(left.c_str());
        }
    }
    // Not a structured binding: the lambdas below capture the name.
    std::pair<std::string, bool> chosen = FreeBackupName(calls, rule);
    std::string name = std::move(chosen.first);
    const bool simple = chosen.second;
    // A simple backup takes its one name or none, whatever its suffix.
    std::optional<std::string> number =
        simple ? std::nullopt : BackupNumber(GameLogicFileName, name);
    const FileStatus status = source.Status();
    // A copy without a name, where the system has them: a run killed while
    // it copies leaves nothing. Elsewhere a hidden temporary one, renamed.
    const FileHandle unnamed = Retried(
        calls, [&] { return calls.CreateUnnamed(); },
        [](FileHandle created) { return created != NoFileHandle; });
    std::optional<Temporary> temporary;
    FileHandle handle = unnamed;
    if (unnamed == NoFileHandle) {
        const int error = calls.LastError();
        if (ProblemOfSystemError(error) != PathProblem::Unsupported) {
            throw BackupDirectoryRefused(FailureFromSystemError(error));
        }
        auto [created, temporaryName] = CreateTemporary(calls);
        temporary.emplace(calls, std::move(temporaryName));
        handle = created;
    }
    CheckedFile copy(calls, handle);
    // In pieces: the file may be large, the copy needs little memory.
    constexpr std::int64_t Piece = std::int64_t{1} << 20;
    std::vector<std::byte> piece(static_cast<std::size_t>(std::min(status.length, Piece)));
    for (std::int64_t done = 0; done < status.length;) {
        const auto size = static_cast<std::size_t>(std::min(status.length - done, Piece));
        source.ReadExactlyAt(std::span(piece).first(size), done);
        copy.WriteAt(std::span(piece).first(size), done);
        done += static_cast<std::int64_t>(size);
    }
    if (!Retried(
            calls, [&] { return calls.CopyPermissions(source.handle(), copy.handle()); },
            [](bool done) { return done; })) {
        throw FailureFromSystemError(calls.LastError());
    }
    copy.Flush();
    if (temporary) {
        copy.Close();
    }
    // A name taken meanwhile: the next number, or, for a simple backup,
    // no backup.
    const auto named = [&] {
        return temporary ? calls.RenameNoReplace(temporary->name(), name.c_str())
                         : calls.LinkNoReplace(copy.handle(), name.c_str());
    };
    while (!Retried(calls, named, [](bool done) { return done; })) {
        const int error = calls.LastError();
        if (!NameTaken(error)) {
            throw BackupDirectoryRefused(FailureFromSystemError(error));
        }
        if (!number) {
            throw BackupExists(name);
        }
        number = NextNumber(*number);
        name = Numbered(GameLogicFileName, *number);
    }
    if (temporary) {
        temporary->Keep();
    } else {
        // Named already: a failing close takes the name away again, so that
        // a failed backup leaves nothing.
        try {
            copy.Close();
        } catch (...) {
            calls.Remove(name.c_str());
            throw;
        }
    }
    // The copy is whole and named; whether its name survives a crash is
    // the directory's flush.
    const auto flush = [&] { return calls.FlushDirectory(); };
    const bool flushed = Retried(calls, flush, [](bool done) { return done; });
    if (durable != nullptr) {
        *durable = flushed;
    }
    return name;
}

}  // namespace kelvra
