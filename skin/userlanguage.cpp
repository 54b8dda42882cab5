/*
 * Decides from the environment whether the user reads Japanese and, if so, loads the Japanese
 * translation from the program's resources. The UserTranslation constructor asks once; installing
 * and looking up only follow what it loaded, so a later change of the environment has no effect on
 * them. A lookup that finds nothing gives back the English source.
 */
#include "userlanguage.h"

#include <QCoreApplication>
#include <QStringList>

namespace novu {

namespace {

QString environment(const char *name)
{
    // Unset and empty look alike here, so an empty LC_ALL falls through to LC_MESSAGES.
    return qEnvironmentVariable(name);
}

// "ja", "ja_JP", "ja_JP.UTF-8", "ja@..." but not "jam".
bool isJapanese(const QString &locale)
{
    return locale.startsWith(u"ja") && (locale.size() == 2 || !locale.at(2).isLetter());
}

bool isEnglish(const QString &locale)
{
    return locale.startsWith(u"en") && (locale.size() == 2 || !locale.at(2).isLetter());
}

} // namespace

bool userReadsJapanese()
{
    QString locale = environment("LC_ALL");
    if (locale.isEmpty())
        locale = environment("LC_MESSAGES");
    if (locale.isEmpty())
        locale = environment("LANG");
    if (locale.isEmpty() || locale == u"C" || locale.startsWith(u"C.") || locale == u"POSIX")
        return false;
    // The first of the list that the programs have: Japanese, or English, their source.
    for (const QString &language : environment("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        // With LANGUAGE "de:en:ja", "de" is passed over and "en" ends the search with false.
        if (isJapanese(language))
            return true;
        if (isEnglish(language))
            return false;
    }
    return isJapanese(locale);
}

// clang-format off
constexpr const char *LicenceNotice = QT_TRANSLATE_NOOP("Version",
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.");
// clang-format on

QString versionText(const QString &program,
                    const std::function<QString(const char *context, const char *source)> &inLanguage)
{
    return QStringLiteral("%1 (NOVU skin builder) " NOVU_VERSION "\n" NOVU_COPYRIGHT "\n").arg(program)
        + inLanguage("Version", LicenceNotice);
}

UserTranslation::UserTranslation(const QString &name)
{
    if (userReadsJapanese())
        mLoaded = mTranslator.load(QStringLiteral(":/i18n/%1_ja.qm").arg(name));
}

void UserTranslation::install()
{
    // The application keeps only a pointer to the translator, so the translation lasts no longer
    // than this object.
    if (mLoaded)
        QCoreApplication::installTranslator(&mTranslator);
}

QString UserTranslation::text(const char *context, const char *source) const
{
    const QString translated = mLoaded ? mTranslator.translate(context, source) : QString();
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

} // namespace novu
