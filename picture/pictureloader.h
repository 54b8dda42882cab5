#pragma once

#include "picture/picture.h"

#include <QByteArrayView>
#include <QString>

namespace novu {

/// The extension of a path as the loader sees it: after the last dot, unless a path separator or a
/// drive colon follows that dot; empty otherwise. Letter case as written.
QString pictureExtension(const QString &path);

/// The kind that a file's leading bytes show by their signature, as the extension the loader picks
/// it by ("bmp", "ico", "emf", "wmf"); empty when they fit none. Bytes that show a kind may still
/// fail to load as it.
QString pictureKindOf(QByteArrayView bytes);

/// Loads a bmp, ico, emf or wmf file, picked by the extension alone. Throws PictureError with the
/// text the user sees: "拡張子 .%s の画像形式は処理できません", "ファイル %s は開けません",
/// "ビットマップイメージが不正です" or the kind's own error.
Picture loadPictureFile(const QString &path);

/// Loads bytes held in memory as loadPictureFile() loads a file holding them whose extension is
/// extension (a piece of a skin image file, read without a copy on disk).
Picture loadPictureBytes(const QByteArray &bytes, const QString &extension);

} // namespace novu
