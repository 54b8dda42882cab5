#pragma once

#include <QSize>
#include <QString>

namespace novu::pictureerrors {

// The texts of the picture errors, as the user sees them.
inline QString unknownExtension(const QString &ext)
{
    return QStringLiteral("拡張子 .%1 の画像形式は処理できません").arg(ext);
}
inline QString cannotOpen(const QString &path)
{
    return QStringLiteral("ファイル %1 は開けません").arg(path);
}
inline QString invalidBitmap()
{
    return QStringLiteral("ビットマップイメージが不正です");
}
inline QString bitmapTooLarge(QSize size)
{
    return QStringLiteral("ビットマップイメージが大きすぎます (%1 x %2)").arg(size.width()).arg(size.height());
}
inline QString invalidIcon()
{
    return QStringLiteral("アイコンイメージが不正です");
}
inline QString invalidEnhancedMetafile()
{
    return QStringLiteral("拡張メタファイルイメージが不正です");
}
inline QString invalidMetafile()
{
    return QStringLiteral("メタファイルイメージが不正です");
}

} // namespace novu::pictureerrors
