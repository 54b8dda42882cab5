#pragma once

// The good bitmaps of the picture corpus, with the sizes its manifest gives them.

#include <QFile>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace novu::testing {

struct CorpusPicture
{
    QString path;
    QSize size;
};

/// The corpus bitmaps the manifest says load, in manifest order. A manifest that cannot be read
/// is a failure naming it, in every test that asks.
inline const std::vector<CorpusPicture> &goodBitmaps()
{
    static const QString manifestPath = QStringLiteral(NOVU_CORPUS_DIR "/manifest.tsv");
    static const std::vector<CorpusPicture> pictures = [] {
        std::vector<CorpusPicture> found;
        QFile manifest(manifestPath);
        if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
            return found;
        while (!manifest.atEnd()) {
            const QList<QByteArray> cells = manifest.readLine().trimmed().split('\t');
            if (cells.size() >= 6 && cells[0].startsWith("bmp/g/") && cells[3] == "load")
                found.push_back({QStringLiteral(NOVU_CORPUS_DIR "/") + QString::fromUtf8(cells[0]),
                                 QSize(cells[4].toInt(), cells[5].toInt())});
        }
        return found;
    }();
    if (pictures.empty())
        ADD_FAILURE() << "no good bitmaps listed in " << manifestPath.toStdString();
    return pictures;
}

/// The good corpus bitmap of that file name; a failure naming it, and an empty path, when the
/// corpus lacks it.
inline CorpusPicture corpusBitmap(const char *name)
{
    for (const CorpusPicture &picture : goodBitmaps())
        if (picture.path.endsWith(QLatin1Char('/') + QLatin1String(name)))
            return picture;
    ADD_FAILURE() << "no good corpus bitmap " << name;
    return {};
}

} // namespace novu::testing
