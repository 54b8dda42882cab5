#pragma once

// The body the picture readers' libFuzzer targets share: one loader on arbitrary bytes must
// refuse them with a PictureError or load them, never crash, hang or run out of memory.

#include "picture/picture.h"
#include "skin/errors.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// fontconfig keeps allocations for the life of the process that it no longer points to; they
// are the font library's own, not the reader's. Only the metafile players load it.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace novu::fuzz {

/// Which application object the loader needs: Qt finds its image plugins through any, but a
/// metafile player draws text, and fonts need a GUI application (offscreen, no display).
enum class Application { Core, Gui };

inline int startApplication(Application kind, int *argc, char ***argv)
{
    if (kind == Application::Gui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QGuiApplication app(*argc, *argv);
    } else {
        static QCoreApplication app(*argc, *argv);
    }
    // The image decoders' warnings about broken data would only slow the run down.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

inline int loadOnce(Picture (*load)(const QByteArray &), const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        load(bytes);
    } catch (const PictureError &) { }
    return 0;
}

} // namespace novu::fuzz
