#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "help.h"
#include "pictures.h"

#include "picture/picturerender.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QBuffer>
#include <QImageWriter>

#include <optional>

namespace novu::cli {

namespace {

// Beside the target, so that the rename putting it in place stays within one file system; locked
// while written, so that two renders into one folder take turns.
const QString TemporaryName = QStringLiteral(".novu-render");

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw IoError(QStringLiteral("cannot make the PNG image: %1").arg(writer.errorString()));
    return bytes;
}

// Complete or not at all: the bytes go to a temporary that is synced, then renamed over OUT.
void writeReplacing(const QString &out, const QByteArray &bytes)
{
    const auto failure = [&out](fileaccess::Status reason) {
        return IoError(QStringLiteral("cannot write '%1': %2").arg(out, reason.reason()));
    };
    if (out.isEmpty())
        throw failure(ENOENT);
    // A link stays a link: the file it points to is the one replaced.
    const QString target = fileaccess::resolveLinks(out);
    fileaccess::Folder folder(fileaccess::folderOf(target));
    if (!folder.isOpen())
        throw failure(folder.error());
    const QString name = fileaccess::nameOf(target);
    std::optional<fileaccess::FileStamp> existing;
    if (const fileaccess::Status refused = folder.refusalToReplace(name, &existing); !refused.ok())
        throw failure(refused);
    fileaccess::NewFile temporary(folder, TemporaryName);
    fileaccess::Status status = temporary.create(existing ? std::optional<std::uint32_t>(existing->mode) : std::nullopt,
                                                 fileaccess::NewFile::Lock::Wait);
    if (status.ok())
        status = temporary.write(bytes.constData(), bytes.size());
    if (status.ok())
        status = temporary.finish();
    if (status.ok())
        status = temporary.commit(name);
    if (!status.ok())
        throw failure(status);
    if (const fileaccess::Status synced = folder.sync(); !synced.ok()) {
        throw IoError(QStringLiteral("'%1' is written, but whether it reached the disk cannot be told: %2")
                          .arg(out, synced.reason()));
    }
}

} // namespace

int runRender(const QStringList &args)
{
    const Arguments arguments = parseArguments(args, {});
    if (arguments.help) {
        printLine(commandHelp(QStringLiteral("render")));
        return ExitOk;
    }
    if (arguments.positional.size() != 2)
        throw UsageError(QStringLiteral("render needs PICTURE and OUT"));
    const QString &path = arguments.positional.at(0);
    const QString &out = arguments.positional.at(1);
    Picture picture;
    try {
        picture = loadPicture(path);
    } catch (const SkinError &error) {
        // The text exactly as probe and the window's error report show it.
        printError(QStringLiteral("%1: %2").arg(path, reportText(error.text())));
        return ExitProblem;
    }
    const QImage image = renderPicture(picture);
    if (image.isNull()) {
        const QString why = picture.size.isEmpty()
            ? QStringLiteral("nothing to draw")
            : QStringLiteral("too large to draw (at most %1 pixels)").arg(MaxRenderPixels);
        printError(QStringLiteral("%1: the picture is %2 x %3 pixels: %4")
                       .arg(path)
                       .arg(picture.size.width())
                       .arg(picture.size.height())
                       .arg(why));
        return ExitProblem;
    }
    writeReplacing(out, pngBytes(image));
    return ExitOk;
}

} // namespace novu::cli
