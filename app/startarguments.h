#pragma once

#include <QString>
#include <QStringList>

namespace novu {

/// The window's command line, novu-skin-tool [INFO-FILE]: what it asks for.
struct StartArguments
{
    enum Action { Run, Help, Version, Wrong } action = Run;
    QString infoFile;              ///< absolute; empty when none is given
    const char *problem = nullptr; ///< what is wrong, for Wrong: the source text, with %1 for
    QString problemValue;          ///< this
};

/// Takes the arguments after the program's name apart: -h/--help and --version win over the
/// rest; "--" ends the options; at most one info file.
StartArguments readStartArguments(const QStringList &args);

/// Answers --help or --version on standard output, or the problem of a wrong command line on
/// standard error, in the user's language; needs no application, so nothing of the GUI is made
/// first. Returns the exit status.
int answer(const StartArguments &arguments);

} // namespace novu
