#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace novu::cli {

/// The image beside a skin info file, as Combine writes the pair: the info path with its
/// extension (after the last dot of the file name) replaced by ".bmp", or ".bmp" appended.
QString imagePathBeside(const QString &infoPath);

/// The picture kind that a piece's leading bytes show, as the extension the loader picks it by
/// ("bmp", "ico", "emf", "wmf"); empty when they fit none.
QString pictureKindOf(QByteArrayView bytes);

} // namespace novu::cli
