#pragma once

#include <QString>

#include <stdexcept>

namespace novu::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitProblem = 1; ///< problems found, or the operation failed
inline constexpr int ExitUsage = 2;

/// One line to standard output. Throws OutputError when it cannot be written.
void printLine(const QString &line);

/// One diagnostic line to standard error, after the program's name.
void printError(const QString &message);

/// A command line that does not fit; the text says why.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &text) : std::runtime_error(text.toStdString()), mText(text) { }
    const QString &text() const noexcept { return mText; }

private:
    QString mText;
};

/// Standard output refused a line (a full disk, /dev/full): what was asked for did not reach its
/// reader, so the command fails rather than reporting success.
class OutputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace novu::cli
