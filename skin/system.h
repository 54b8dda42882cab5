#pragma once

// What the programs ask of the operating system beyond files (skin/fileaccess.h has those): one
// interface, a POSIX and a Win32 implementation (system_posix.cpp, system_win32.cpp).

#include <QString>
#include <QStringList>

#include <cstdio>

namespace novu::system {

/// The file name ending of a loadable module: ".so", ".dll".
extern const char ModuleSuffix[];

/// The command line's arguments after the program's name, as the user typed them: on Windows
/// from the wide-character command line, since argv holds them in the ANSI code page, which
/// loses every character outside it.
QStringList arguments(int argc, char **argv);

/// Whether the stream is a terminal (a console on Windows), where a progress bar may be drawn.
bool isTerminal(std::FILE *stream);

/// The text, whole, to the stream: on a Windows console as UTF-16 characters (any code page of
/// the console would lose some), elsewhere as UTF-8 bytes (the locale's encoding on POSIX).
/// False when not all of it arrived, with errno set where the system says why.
bool writeText(std::FILE *stream, const QString &text);

/// The entry of that name in the module at path, loaded once and never unloaded; nullptr with
/// the system's reason in error.
void *moduleEntry(const QString &path, const char *entry, QString &error);

/// Whether the program may make files in the folder: the permissions and a read-only medium.
bool mayWriteFolder(const QString &folder);

/// The user's own folder for programs' data, under which the program keeps its files when its
/// own folder is not for them: $XDG_DATA_HOME (~/.local/share) on POSIX, %APPDATA% on Windows.
/// With a final '/'.
QString userDataRoot();

} // namespace novu::system
