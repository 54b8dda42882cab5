#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace novu {

/// The window's one open-file dialog: several files selectable, an initial folder and the kinds of
/// file it offers set before each use, and the file chosen last offered as the next initial name.
/// Choosing a file makes its folder the process's current folder, which Split and Readme rely on.
class OpenDialog
{
public:
    virtual ~OpenDialog() = default;

    /// The kinds of file each use offers: the first is shown at first, and every kind has all
    /// files beside it.
    static QStringList pictureFilters();
    static QStringList infoFileFilters();
    static QStringList skinImageFilters();

    void setInitialDir(const QString &folder) { mInitialDir = folder; }
    const QString &initialDir() const { return mInitialDir; }
    /// Name filters as QFileDialog takes them ("画像ファイル (*.bmp *.ico)"); none lists every file.
    void setFilters(const QStringList &filters) { mFilters = filters; }
    const QStringList &filters() const { return mFilters; }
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
    QStringList mFilters;
    QString mFileName;
    QStringList mFiles;
};

} // namespace novu
