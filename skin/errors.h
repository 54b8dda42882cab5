#pragma once

#include <QString>

#include <stdexcept>

namespace novu {

/// The standard error report's text rule: a "." is appended unless the text is empty or the code
/// of its last character is at or below that of ".". The window's report and novu-skin's
/// messages both follow it.
inline QString reportText(const QString &message)
{
    if (message.isEmpty() || message.back().unicode() <= u'.')
        return message;
    return message + u'.';
}

/// Base of every failure the user is shown. The text is exactly what the error report displays
/// (before the report's own final dot is added).
class SkinError : public std::runtime_error
{
public:
    explicit SkinError(const QString &text) : std::runtime_error(text.toStdString()), mText(text) { }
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
