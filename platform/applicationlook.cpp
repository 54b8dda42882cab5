/*
 * Sets Qt's translated texts and the window font on the running application, and reports when no
 * Japanese font is there. The application object must exist first: the translator becomes its
 * child, and a later call finds it there by object name and replaces it.
 */
#include "applicationlook.h"

#include "errorreport.h"
#include "windowfont.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace novu {

namespace {

const QString &translatorName()
{
    static const QString name = QStringLiteral("novu-qt-translations");
    return name;
}

} // namespace

void prepareApplicationLook()
{
    installQtTranslations();
    QApplication::setFont(windowFont());
}

bool installQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    // The name limits this to translators installed here; others stay. Without the removal,
    // repeated calls would stack them.
    for (QTranslator *earlier : app->findChildren<QTranslator *>(translatorName(), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(earlier);
        delete earlier;
    }
    // Qt's widgets, dialogs and message box buttons all take their texts from the qtbase catalogue.
    auto *translator = new QTranslator(app);
    translator->setObjectName(translatorName());
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The earlier translators are already gone, so a failed load leaves Qt's built-in texts,
        // not the previous language.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

QString missingJapaneseFontText()
{
    return QStringLiteral("No Japanese font is installed, so the window's Japanese texts show as empty "
                          "boxes. Install one, for example the Debian package fonts-ipafont-gothic "
                          "(IPAPGothic), and start the program again.");
}

bool reportMissingJapaneseFont(ErrorReport &report, const QStringList &japaneseFamilies)
{
    if (!japaneseFamilies.isEmpty())
        return false;
    const QString text = missingJapaneseFontText();
    // Written and flushed before the box, which can block until the user closes it.
    std::fprintf(stderr, "%s: %s\n", qPrintable(report.title()), qPrintable(text));
    std::fflush(stderr);
    report.show(text);
    return true;
}

} // namespace novu
