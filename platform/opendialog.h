#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace novu {

/// The window's one open-file dialog: no filter, several files selectable, an initial folder set
/// before each use, and the file chosen last offered as the next initial name. Choosing a file
/// makes its folder the process's current folder, which Split and Readme rely on.
class OpenDialog
{
public:
    virtual ~OpenDialog() = default;

    void setInitialDir(const QString &folder) { mInitialDir = folder; }
    const QString &initialDir() const { return mInitialDir; }
    /// The full path chosen last (empty before the first choice): the next initial file name.
    const QString &fileName() const { return mFileName; }
    /// The files of the last successful execute(), in the dialog's order.
    const QStringList &files() const { return mFiles; }

    /// Shows the dialog; false when cancelled (nothing changes then).
    bool execute(QWidget *parent);

protected:
    /// The user's answer: full paths, or nothing for cancel. Tests script this.
    virtual QStringList ask(QWidget *parent, const QString &initialDir, const QString &initialName);

private:
    QString mInitialDir;
    QString mFileName;
    QStringList mFiles;
};

} // namespace novu
