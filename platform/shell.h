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
    /// is empty. parameters and showCommand are accepted for the caller's sake; the desktop's
    /// launcher takes neither.
    void ShellOpen(const QString &fileName, const QString &parameters, const QString &workingFolder,
                   int showCommand);

    /// The URL ShellOpen hands over.
    static QUrl documentUrl(const QString &fileName, const QString &workingFolder);

protected:
    virtual void open(const QUrl &url);
};

} // namespace novu
