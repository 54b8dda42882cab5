#pragma once

#include <QString>

#include <stdexcept>

namespace novu {

/// Base of every failure the user is shown. The text is exactly what the error report displays
/// (before the report's own final dot is added).
class SkinError : public std::runtime_error
{
public:
    explicit SkinError(const QString &text) : std::runtime_error(text.toStdString()), mText(text) {}
    const QString &text() const noexcept { return mText; }

private:
    QString mText;
};

/// A file could not be opened, created, read, written, closed or replaced.
class IoError : public SkinError
{
public:
    using SkinError::SkinError;
};

/// A text that is not a whole number: "'%s' は整数ではありません".
class ConversionError : public SkinError
{
public:
    using SkinError::SkinError;
};

/// A picture file that cannot be loaded (unknown extension, cannot be opened, invalid content).
class PictureError : public SkinError
{
public:
    using SkinError::SkinError;
};

/// A settings write that could not be carried out: "%s に書き込めません".
class SettingsError : public SkinError
{
public:
    using SkinError::SkinError;
};

} // namespace novu
