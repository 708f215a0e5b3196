// The copy of "qwprogs.dat" made beside it before a change, named as
// cp --backup names its copies: it never replaces a file, so no copy the
// administrator kept, nor an earlier backup, is ever lost.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "FileLayer.h"

namespace kelvra {

enum class BackupControl {
    // "qwprogs.dat.~N~", N one past the highest number already there.
    Numbered,
    // Numbered when a numbered backup is there already, else simple.
    Existing,
    // "qwprogs.dat~"; refused when that name is taken.
    Simple,
};

// How the backup is named: its control, and the simple backup's suffix
// (cp's SIMPLE_BACKUP_SUFFIX; "~" unless the caller was told another).
struct BackupRule {
    // A rule of `control` with the usual suffix.
    BackupRule(BackupControl control, std::string suffix = "~")
        : control(control), simpleSuffix(std::move(suffix)) {}
    BackupControl control;
    std::string simpleSuffix;
};

// The name of the backup of `file` by `control`, given the names of the
// directory's files.
std::string BackupName(std::string_view file, const BackupRule& rule,
                       std::span<const std::string> names);

// The simple backup's name is taken: nothing was copied. The text is in
// Portuguese (UTF-8), to follow the name.
class BackupExists : public std::runtime_error {
  public:
    explicit BackupExists(std::string name);
    const std::string& name() const noexcept { return name_; }

  private:
    std::string name_;
};

// The backup's directory refused a file: it may not be written, or is
// full. Code and text as for any IoFailure.
class BackupDirectoryRefused : public IoFailure {
  public:
    explicit BackupDirectoryRefused(const IoFailure& failure) : IoFailure(failure) {}
};

// What MakeBackup would meet now, checked without creating anything: the
// name it would give the backup, BackupExists when that name is taken for
// good, BackupDirectoryRefused when the directory may not be written.
std::string CheckBackup(SystemCalls& calls, const BackupRule& rule);

// Copies the open game file `source` whole (read at its offsets, wherever
// its position is) into a new file of the current directory, with its
// owner and group (where the user may give them) and its permissions,
// flushed, then renamed to the backup's name; returns that name. Throws
// IoFailure at the first failing step (BackupDirectoryRefused for the
// directory's), or BackupExists; no temporary file stays behind, and
// nothing existing is touched. Called with the MessageLock's file, it also
// removes the temporary copies that runs killed while copying left: no
// other run can be copying while this one holds the lock.
// `durable`, when given, tells whether the system confirmed that the new
// name reached the disk (the directory flushed): a copy whose name is not
// confirmed stays, and the caller says so.
std::string MakeBackup(SystemCalls& calls, const BackupRule& rule, CheckedFile& source,
                       bool* durable = nullptr);
// The same of "qwprogs.dat", opened for reading alone.
std::string MakeBackup(SystemCalls& calls, const BackupRule& rule, bool* durable = nullptr);

}  // namespace kelvra
