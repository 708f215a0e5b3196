// What the commands of kelvra-welcome share: how they end, and how they tell
// the user why.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kelvra::welcome {

inline constexpr const char* ProgramName = "kelvra-welcome";

// The exit statuses.
inline constexpr int Done = 0;
inline constexpr int FileUnusable = 1;  // the core's failures, a missing directory
inline constexpr int WrongUsage = 2;    // nothing was touched

// Ends a command with `status` and, on standard error, "kelvra-welcome: "
// and `message`.
class CommandFailure : public std::runtime_error {
  public:
    CommandFailure(int status, const QString& message)
        : std::runtime_error(message.toStdString()), status_(status) {}
    int status() const noexcept { return status_; }

  private:
    int status_;
};

// Makes DIR the current directory, so that the core finds its
// "qwprogs.dat" there; returns the file's full path, for messages.
QString EnterGameDirectory(const QString& directory);

// The core's failure (IoFailure, UnsuitableFile) as the window shows it,
// prefixed with the file's path, as a CommandFailure.
[[noreturn]] void ThrowFileFailure(const QString& path, const std::exception& failure);

// Writes UTF-8 text to standard output or standard error.
void Print(const QString& text);
void PrintError(const QString& text);

int Show(const QStringList& arguments);
int Set(const QStringList& arguments);

}  // namespace kelvra::welcome
