#pragma once

#include <QString>
#include <QStringList>

namespace novu {

class ErrorReport;

/// What the program sets up once its QApplication exists, before any window: Qt's own texts in
/// the user's language (installQtTranslations) and the window font for everything Qt draws itself:
/// menus, message boxes, the open and colour dialogs.
void prepareApplicationLook();

/// Loads and installs Qt's translations for the locale QLocale() gives (the user's, unless a
/// default was set), replacing those an earlier call installed. The window's own captions are no
/// translations and stay as they are. False when there is none for the language (English, or the
/// translations package missing): Qt then speaks English.
bool installQtTranslations();

/// What the user is told when no installed font can show Japanese; in English, since a Japanese
/// text would be as unreadable as the window.
QString missingJapaneseFontText();

/// When japaneseFamilies is empty, tells the user once: a line on standard error and the error
/// report's box. Returns whether it did.
bool reportMissingJapaneseFont(ErrorReport &report, const QStringList &japaneseFamilies);

} // namespace novu
