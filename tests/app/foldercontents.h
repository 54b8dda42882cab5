#pragma once

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace novu::testing {

/// Every file and folder under a folder with its size and time, sorted, so that a test comparing
/// two listings sees anything written in between.
inline QStringList contentsOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath().mid(folder.size()))
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

} // namespace novu::testing
