#include "commands.h"

#include "arguments.h"
#include "console.h"
#include "jsonline.h"
#include "pictures.h"
#include "texts.h"
#include "windowtexts.h"

#include "picture/picturerender.h"
#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QImageWriter>

#include <optional>

namespace novu::cli {

namespace {

// Beside the target, so that the rename putting it in place stays within one file system; locked
// while written, so that two renders into one folder take turns.
const QString TemporaryName = QStringLiteral(".novu-render");

/// One picture that could not be drawn or written; the text is the whole line the user sees.
class RenderFailure
{
public:
    explicit RenderFailure(Said text) : mText(std::move(text)) { }
    const Said &text() const { return mText; }

private:
    Said mText;
};

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw RenderFailure(say(QT_TRANSLATE_NOOP("NovuSkin", "cannot make the PNG image: %1"), writer.errorString()));
    return bytes;
}

QByteArray renderedPng(const QString &path)
{
    Picture picture;
    try {
        picture = loadPicture(path);
    } catch (const SkinError &error) {
        // The text exactly as probe and the window's error report show it.
        throw RenderFailure(say("%1: %2", path, fromCore(reportText(error.text()))));
    }
    const QImage image = renderPicture(picture);
    if (image.isNull()) {
        const Said why = picture.size.isEmpty()
            ? say(QT_TRANSLATE_NOOP("NovuSkin", "nothing to draw"))
            : say(QT_TRANSLATE_NOOP("NovuSkin", "too large to draw (at most %1 pixels)"), MaxRenderPixels);
        throw RenderFailure(say(QT_TRANSLATE_NOOP("NovuSkin", "%1: the picture is %2 x %3 pixels: %4"), path,
                                picture.size.width(), picture.size.height(), why));
    }
    return pngBytes(image);
}

Said unsyncedText(const QString &written, fileaccess::Status reason)
{
    return say(QT_TRANSLATE_NOOP("NovuSkin", "'%1' is written, but whether it reached the disk cannot be told: %2"),
               written, fromCore(reason.reason()));
}

// Complete or not at all: the bytes go to a temporary that is synced, then renamed over OUT. The
// folder holding OUT is synced at once, or, when folderToSync is given, set there for the caller
// to sync once after many files.
void writeReplacing(const QString &out, const QByteArray &bytes, QString *folderToSync = nullptr)
{
    const auto failure = [&out](fileaccess::Status reason) {
        return RenderFailure(
            say(QT_TRANSLATE_NOOP("NovuSkin", "cannot write '%1': %2"), out, fromCore(reason.reason())));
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
    if (folderToSync)
        *folderToSync = folder.path();
    else if (const fileaccess::Status synced = folder.sync(); !synced.ok())
        throw RenderFailure(unsyncedText(out, synced));
}

void printResult(bool json, const QString &picture, const QString &out, const std::optional<Said> &failure)
{
    if (failure)
        printError(failure->local);
    if (!json)
        return;
    if (failure)
        printLine(jsonLine({{QStringLiteral("file"), picture}, {QStringLiteral("error"), failure->neutral}}));
    else
        printLine(jsonLine({{QStringLiteral("file"), picture}, {QStringLiteral("out"), out}}));
}

// render PICTURE OUT.
int renderOne(const QString &picture, const QString &out, bool json)
{
    std::optional<Said> failure;
    try {
        writeReplacing(out, renderedPng(picture));
    } catch (const RenderFailure &error) {
        failure = error.text();
    }
    printResult(json, picture, out, failure);
    return failure ? ExitProblem : ExitOk;
}

// render --dir DIR PICTURE...: each picture on its own, so that one that fails stops no other;
// the folders written into are synced once at the end rather than after every file.
int renderInto(const QString &dir, const QStringList &pictures, bool json)
{
    const QString folder = folderWithSeparator(dir);
    makeFolder(folder);
    QHash<QString, QString> drawnFrom; // output name -> the picture drawn into it
    QStringList folders;
    int status = ExitOk;
    for (const QString &picture : pictures) {
        const QString out = folder + QFileInfo(picture).completeBaseName() + QStringLiteral(".png");
        std::optional<Said> failure;
        try {
            // Two pictures of one name in different folders would overwrite each other's image.
            if (const auto earlier = drawnFrom.constFind(out); earlier != drawnFrom.constEnd()) {
                throw RenderFailure(say(QT_TRANSLATE_NOOP("NovuSkin", "%1: '%2' is drawn from '%3' already"), picture,
                                        out, earlier.value()));
            }
            QString written;
            writeReplacing(out, renderedPng(picture), &written);
            drawnFrom.insert(out, picture);
            if (!folders.contains(written))
                folders.append(written);
        } catch (const RenderFailure &error) {
            failure = error.text();
            status = ExitProblem;
        }
        printResult(json, picture, out, failure);
    }
    for (const QString &path : folders) {
        fileaccess::Folder written(path);
        const fileaccess::Status synced = written.isOpen() ? written.sync() : written.error();
        if (!synced.ok()) {
            printError(unsyncedText(path, synced).local);
            status = ExitProblem;
        }
    }
    return status;
}

} // namespace

int runRender(const Arguments &arguments)
{
    const bool json = arguments.flag(option::Json);
    if (arguments.has(option::Dir)) {
        if (arguments.positional.isEmpty())
            throw UsageError(NovuSkin::tr("render --dir needs at least one PICTURE"));
        return renderInto(arguments.option(option::Dir), arguments.positional, json);
    }
    if (arguments.positional.size() != 2)
        throw UsageError(NovuSkin::tr("render needs PICTURE and OUT, or --dir DIR and PICTURE..."));
    return renderOne(arguments.positional.at(0), arguments.positional.at(1), json);
}

} // namespace novu::cli
