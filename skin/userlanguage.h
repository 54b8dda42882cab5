#pragma once

#include <QString>
#include <QTranslator>

#include <functional>

namespace novu {

/// Whether the user reads Japanese, as the environment says it the way gettext reads it: the
/// messages' locale (LC_ALL, else LC_MESSAGES, else LANG) decides, and LANGUAGE's list, when set,
/// comes first unless that locale is C or POSIX. The programs' own texts are English otherwise.
bool userReadsJapanese();

/// A program's --version answer, GNU style: its name and the version, the copyright, the licence
/// (the sentences in the user's language by translate, context "Version").
QString versionText(const QString &program,
                    const std::function<QString(const char *context, const char *source)> &translate);

/// A program's translation into the user's language, from its resources
/// (":/i18n/NAME_ja.qm"); nothing to load for English, the language of the source.
class UserTranslation
{
public:
    explicit UserTranslation(const QString &name);

    /// Installs it in the current application (again after the application was replaced).
    void install();

    /// The source text in the user's language, without an application (a program's answer
    /// before it makes one); the source itself when it has no translation.
    QString text(const char *context, const char *source) const;

private:
    QTranslator mTranslator;
    bool mLoaded = false;
};

} // namespace novu
