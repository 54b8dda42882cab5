#pragma once

#include <QString>

namespace novu {

/// The folder the program keeps its files in (tavi.ini, the skins Combine writes), with a trailing
/// separator, decided once at start by chooseProgramFolder() for the running executable.
QString runningProgramFolder();

/// The executable's own folder when the program runs from a folder of its own that it may write
/// (a build folder, a portable copy). Otherwise (installed under a prefix, or a folder the user
/// may not write) the per-user folder, created when it is missing. Both with a trailing separator.
QString chooseProgramFolder(const QString &executableFolder, const QString &userFolder);

/// $XDG_DATA_HOME/novu-skin-tool/, by default ~/.local/share/novu-skin-tool/.
QString userDataFolder();

/// Where an installed copy keeps its documentation, from the folder of its executable
/// (<prefix>/bin gives <prefix>/share/doc/novu-skin-tool/); an executable elsewhere has none there.
QString installedDocumentFolder(const QString &executableFolder);

/// The folder Help > Readme opens fileName in: empty (the current folder) when the current folder
/// holds the file or when documentFolder does not hold it either; documentFolder otherwise.
QString readmeFolder(const QString &fileName, const QString &documentFolder);

/// readmeFolder() with the running program's installed documentation folder.
QString readmeFolder(const QString &fileName);

/// A folder path with exactly one trailing "/".
QString withTrailingSeparator(const QString &folder);

} // namespace novu
