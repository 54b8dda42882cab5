// libFuzzer target: the enhanced metafile reader and player on arbitrary bytes must refuse or load, never
// crash, hang or run out of memory.
#include "platform/picture/metafile.h"
#include "skin/errors.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// fontconfig keeps allocations for the life of the process that it no longer points to; they
// are the font library's own, not the reader's.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Text is drawn with fonts, which need a GUI application; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    // The image decoders' warnings about broken data would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        novu::loadEnhancedMetafile(bytes);
    } catch (const novu::PictureError &) {
    }
    return 0;
}
