/*
 * Answers the questions put to the operating system with POSIX and dynamic loader calls, Qt
 * converting strings to and from the encodings those calls take. The functions keep no state of
 * their own and need no order of calls; a failure comes back as false or nullptr.
 */
#include "skin/system.h"

#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace novu::system {

const char ModuleSuffix[] = ".so";

QStringList arguments(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

bool isTerminal(std::FILE *stream)
{
    return ::isatty(::fileno(stream)) == 1;
}

bool writeText(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    const size_t size = static_cast<size_t>(bytes.size());
    // An empty text counts as written: 0 of 0 bytes.
    return std::fwrite(bytes.constData(), 1, size, stream) == size;
}

void *moduleEntry(const QString &path, const char *entry, QString &error)
{
    void *module = ::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    void *found = module ? ::dlsym(module, entry) : nullptr;
    // One dlerror() serves both failures, as it describes whichever of dlopen() and dlsym() failed
    // last.
    if (!found)
        error = QString::fromLocal8Bit(::dlerror());
    return found;
}

bool mayWriteFolder(const QString &folder)
{
    // access() asks the kernel, so a read-only mount counts as well as the permission bits.
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString userDataRoot()
{
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return root.endsWith(u'/') ? root : root + u'/';
}

} // namespace novu::system
