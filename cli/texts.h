#pragma once

#include <QCoreApplication>

namespace novu::cli {

/// Everything novu-skin prints for people goes through NovuSkin::tr: English in the source, the
/// user's language from the translation loaded at start (translations/novu-skin_*.ts). Texts
/// of the command table are marked QT_TRANSLATE_NOOP("NovuSkin", ...) and passed to tr when shown.
/// Not JSON's keys and values, which programs read.
struct NovuSkin
{
    Q_DECLARE_TR_FUNCTIONS(NovuSkin)
};

} // namespace novu::cli
