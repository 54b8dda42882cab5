#pragma once

#include <QString>

class QUrl;

namespace novu {

/// Hands a document to the desktop's program for it, without waiting and ignoring the result.
class Shell
{
public:
    virtual ~Shell() = default;

    /// fileName is taken relative to workingFolder, or to the process's current folder when that
    /// is empty.
    void ShellOpen(const QString &fileName, const QString &workingFolder = QString());

    /// The URL ShellOpen hands over.
    static QUrl documentUrl(const QString &fileName, const QString &workingFolder);

protected:
    virtual void open(const QUrl &url);
};

} // namespace novu
