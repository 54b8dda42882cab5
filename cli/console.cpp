#include "console.h"

#include "texts.h"

#include "skin/system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace novu::cli {

namespace {

// Whether the whole line reached the stream's file.
bool writeLine(std::FILE *stream, const QString &line)
{
    const bool written = system::writeText(stream, line + u'\n');
    return std::fflush(stream) == 0 && written;
}

} // namespace

void printLine(const QString &line)
{
    errno = 0;
    if (!writeLine(stdout, line)) {
        const int error = errno;
        std::clearerr(stdout);
        const QString reason =
            error ? QString::fromLocal8Bit(std::strerror(error)) : NovuSkin::tr("standard output refused the text");
        throw OutputError(NovuSkin::tr("write error: %1").arg(reason).toStdString());
    }
}

void printError(const QString &message)
{
    // Standard error is where failures are told; when it fails too, nothing is left to tell.
    writeLine(stderr, QStringLiteral("novu-skin: ") + message);
}

} // namespace novu::cli
