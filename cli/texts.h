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

namespace novu::cli {

/// A text both for people, in the user's language, and for programs (--json), as written in the
/// source whatever the language.
struct Said
{
    QString local;
    QString neutral;
};

namespace detail {
template <typename T> const T &formOf(const T &value, bool)
{
    return value;
}
inline const QString &formOf(const Said &said, bool local)
{
    return local ? said.local : said.neutral;
}
} // namespace detail

/// The source text (marked QT_TRANSLATE_NOOP("NovuSkin", ...)) with its arguments, in both forms;
/// an argument that is itself a Said gives each form its own.
template <typename... Args> Said say(const char *source, const Args &...args)
{
    Said said{NovuSkin::tr(source), QString::fromUtf8(source)};
    ((said.local = said.local.arg(detail::formOf(args, true)),
      said.neutral = said.neutral.arg(detail::formOf(args, false))),
     ...);
    return said;
}

/// A text that has one form only (the window's texts, a path).
inline Said asIs(const QString &text)
{
    return {text, text};
}

} // namespace novu::cli
