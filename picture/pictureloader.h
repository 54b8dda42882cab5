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

/// Raises at once what a load of the file would raise that its first bytes tell: the error of an
/// extension of no known kind, of a file that cannot be opened, or the kind's own error for a
/// file that does not begin as a picture of its kind. Reads only those bytes.
void checkPictureFile(const QString &path);

/// The largest bitmap or icon file that loadsQuickly() lets load where it is asked for.
inline constexpr qint64 QuickLoadBytes = qint64(4) << 20;

/// Whether a file loads in a moment, so that a window may load it on its own thread: a bitmap or
/// an icon of at most QuickLoadBytes (their decoding is a copy of their pixels), or a file of no
/// known kind (its error is at once). Never a metafile, whose drawing may take up to its work
/// budget.
bool loadsQuickly(const QString &path);

/// Loads a bmp, ico, emf or wmf file, picked by the extension alone. Throws PictureError with the
/// text the user sees: "拡張子 .%s の画像形式は処理できません", "ファイル %s は開けません",
/// "ビットマップイメージが不正です" or the kind's own error.
Picture loadPictureFile(const QString &path);

/// Loads bytes held in memory as loadPictureFile() loads a file holding them whose extension is
/// extension (a piece of a skin image file, read without a copy on disk).
Picture loadPictureBytes(const QByteArray &bytes, const QString &extension);

} // namespace novu
