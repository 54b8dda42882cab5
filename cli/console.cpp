#include "console.h"

#include <cstdio>

namespace novu::cli {

namespace {

void writeLine(std::FILE *stream, const QString &line)
{
    const QByteArray bytes = (line + u'\n').toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

void printLine(const QString &line)
{
    writeLine(stdout, line);
}

void printError(const QString &message)
{
    writeLine(stderr, QStringLiteral("novu-skin: ") + message);
}

} // namespace novu::cli
