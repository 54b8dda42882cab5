// libFuzzer target: the icon reader on arbitrary bytes must refuse or load, never crash or hang.
#include "platform/picture/ico.h"
#include "skin/errors.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Qt finds its image plugins through the application object.
    static QCoreApplication app(*argc, *argv);
    // The image decoders' warnings about broken data would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        novu::loadIcon(bytes);
    } catch (const novu::PictureError &) {
    }
    return 0;
}
