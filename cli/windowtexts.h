#pragma once

#include "texts.h"

#include <QString>

namespace novu::cli {

/// A message of the window's core (skin/, picture/: its errors, the reasons of file errors, the
/// read statistics' problems) in the user's language: the window's Japanese as written for a
/// Japanese reader, English otherwise. The core writes each in one language (its errors in the
/// window's Japanese, the statistics' problems in English); a text of no known form, a part of it
/// such as a path, stays as it is. --json passes the core's texts on unchanged.
QString inUserLanguage(const QString &coreText);

/// A core's text for people in the user's language, for programs as the core wrote it.
Said fromCore(const QString &coreText);

} // namespace novu::cli
