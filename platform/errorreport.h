#pragma once

#include <QString>

#include <exception>

class QWidget;

namespace novu {

/// The application title when the program sets none: the program file's name up to its first
/// dot, every character after the first in lower case ("novu-skin-tool" stays "novu-skin-tool", "MyApp.exe" gives "Myapp").
QString defaultApplicationTitle(const QString &programFilePath);

/// The application's standard error report: an error icon, an OK button, the application title
/// as caption, and the message with the report's final dot.
class ErrorReport
{
public:
    explicit ErrorReport(QString title) : mTitle(std::move(title)) { }
    virtual ~ErrorReport() = default;

    const QString &title() const { return mTitle; }

    void show(const QString &message);
    /// Shows the text of whatever was thrown; never throws itself.
    void show(const std::exception_ptr &error) noexcept;

    void setParentWindow(QWidget *parent) { mParent = parent; }

protected:
    /// Puts the finished text in front of the user (a modal box). Tests record it instead.
    virtual void present(QWidget *parent, const QString &title, const QString &text);

private:
    QString mTitle;
    QWidget *mParent = nullptr;
};

} // namespace novu
