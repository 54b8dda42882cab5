#pragma once

#include <QString>

#include <stdexcept>

namespace novu::cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitProblem = 1;  ///< problems found, or the operation failed
inline constexpr int ExitUsage = 2;

/// One line to standard output.
void printLine(const QString &line);

/// One diagnostic line to standard error, after the program's name.
void printError(const QString &message);

/// A command line that does not fit; the text says why.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(const QString &text) : std::runtime_error(text.toStdString()), mText(text) {}
    const QString &text() const noexcept { return mText; }

private:
    QString mText;
};

} // namespace novu::cli
