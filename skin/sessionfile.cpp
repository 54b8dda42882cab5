/*
 * Keeps the user's session in a JSON file: a Session is filled from the project, encoded as one
 * JSON object and written over the old file by way of a temporary; reading goes the other way and
 * yields either a complete Session, nothing when the file does not exist, or an IoError. The
 * required parts are checked strictly, the conveniences leniently. A writer object on a
 * single-shot timer gathers changes and asks its source for the session only at the moment of
 * writing, so a burst of edits costs one write.
 */
#include "skin/sessionfile.h"

#include "skin/errors.h"
#include "skin/fileaccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <utility>

namespace novu {

namespace {

// Both are written by encode and compared by decode, so changing either makes every session file
// already on disk refused.
const QString Program = QStringLiteral("novu-skin-tool");
constexpr int Format = 1;
// The temporary beside the session file that a write fills and renames over it.
const QString TemporaryName = QStringLiteral(".novu-session");

namespace key {
// These texts are part of the file format. Renaming a required key makes existing files refused;
// renaming one of the optional ones silently drops its value.
const QString program = QStringLiteral("program");
const QString format = QStringLiteral("format");
const QString slotPaths = QStringLiteral("slotPaths");
const QString coordinates = QStringLiteral("coordinates");
const QString layoutValues = QStringLiteral("layoutValues");
const QString outputName = QStringLiteral("outputName");
const QString recentSkins = QStringLiteral("recentSkins");
const QString zoom = QStringLiteral("zoomFactor");
const QString windowSize = QStringLiteral("windowSize");
const QString width = QStringLiteral("width");
const QString height = QStringLiteral("height");
} // namespace key

// The caller vouches that count texts lie at first; nothing here checks it.
QJsonArray texts(const QString *first, int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(first[i]);
    return array;
}

// Must throw in every case: decode and read go on after a failed check as if it had passed, and
// read would otherwise dereference an empty result.
[[noreturn]] void refuse(const QString &path, const QString &why)
{
    throw IoError(QStringLiteral("セッションファイル %1 を読み込めません（%2）").arg(path, why));
}

/// Exactly count texts, or the file is refused: a value can never silently move to another field.
void readTexts(const QJsonObject &object, const QString &name, QString *first, int count, const QString &path)
{
    const QJsonValue value = object.value(name);
    if (!value.isArray() || value.toArray().size() != count)
        refuse(path, QStringLiteral("「%1」が %2 個の文字列ではありません").arg(name).arg(count));
    const QJsonArray array = value.toArray();
    for (int i = 0; i < count; ++i) {
        if (!array.at(i).isString())
            refuse(path, QStringLiteral("「%1」が %2 個の文字列ではありません").arg(name).arg(count));
        // A refusal at a later entry leaves the earlier ones filled in, which does no harm because
        // decode's Session is dropped by the throw.
        first[i] = array.at(i).toString();
    }
}

} // namespace

// The project counts from 1 and the arrays from 0, so value(1) lands in values[0]. Recent skins,
// zoom and window size are not the project's and stay at their defaults for the caller to fill in.
Session Session::of(const SkinProject &project)
{
    Session session;
    for (int v = 1; v <= SkinProject::ValueCount; ++v)
        session.values[v - 1] = project.value(v);
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        session.coords[c - 1] = project.coord(c);
    session.outputName = project.outputName();
    return session;
}

// Removing before prepending makes a repeated path move instead of pushing another out: adding C
// to A, B, C gives C, A, B. Paths are compared as plain text, so two spellings of one file are two
// entries.
void Session::addRecentSkin(const QString &path)
{
    recentSkins.removeAll(path);
    recentSkins.prepend(path);
    while (recentSkins.size() > MaxRecentSkins)
        recentSkins.removeLast();
}

namespace sessionfile {

QString fileName()
{
    return QStringLiteral("novu-session.json");
}

QByteArray encode(const Session &session)
{
    QJsonObject object;
    object.insert(key::program, Program);
    object.insert(key::format, Format);
    object.insert(key::slotPaths, texts(session.values.data(), SkinProject::SlotCount));
    object.insert(key::coordinates, texts(session.coords.data(), SkinProject::CoordCount));
    // The session holds slot paths and layout values in one array, slots first; the file keeps
    // them under two keys, split at SlotCount. decode joins them at the same index.
    object.insert(key::layoutValues,
                  texts(session.values.data() + SkinProject::SlotCount, SkinProject::LayoutValueCount));
    object.insert(key::outputName, session.outputName);
    object.insert(key::recentSkins, QJsonArray::fromStringList(session.recentSkins));
    if (session.zoomFactor)
        object.insert(key::zoom, *session.zoomFactor);
    if (session.windowSize)
        object.insert(
            key::windowSize,
            QJsonObject{{key::width, session.windowSize->width()}, {key::height, session.windowSize->height()}});
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

Session decode(const QByteArray &bytes, const QString &path)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        refuse(path, QStringLiteral("JSON のオブジェクトではありません"));
    const QJsonObject object = document.object();
    // A missing or mistyped key reads as an empty text or 0, neither of which matches, so it needs
    // no test of its own.
    if (object.value(key::program).toString() != Program || object.value(key::format).toInt() != Format)
        refuse(path, QStringLiteral("このプログラムの形式 %1 のセッションではありません").arg(Format));

    Session session;
    readTexts(object, key::slotPaths, session.values.data(), SkinProject::SlotCount, path);
    readTexts(object, key::coordinates, session.coords.data(), SkinProject::CoordCount, path);
    readTexts(object, key::layoutValues, session.values.data() + SkinProject::SlotCount, SkinProject::LayoutValueCount,
              path);
    // An empty output name is accepted; only a missing or non-text one is refused.
    if (!object.value(key::outputName).isString())
        refuse(path, QStringLiteral("「%1」が文字列ではありません").arg(key::outputName));
    session.outputName = object.value(key::outputName).toString();

    // What only helps (recent skins, the view) is taken where it is well formed and left out
    // otherwise: the skin itself is what must come back.
    for (const QJsonValue &recent : object.value(key::recentSkins).toArray())
        if (recent.isString() && !recent.toString().isEmpty() && session.recentSkins.size() < Session::MaxRecentSkins
            && !session.recentSkins.contains(recent.toString()))
            session.recentSkins << recent.toString();
    if (object.value(key::zoom).isDouble())
        session.zoomFactor = object.value(key::zoom).toInt();
    // A missing or mistyped window size gives an empty object, so the test below fails and the
    // size stays unset. Width and height count only together.
    const QJsonObject size = object.value(key::windowSize).toObject();
    if (size.value(key::width).isDouble() && size.value(key::height).isDouble())
        session.windowSize = QSize(size.value(key::width).toInt(), size.value(key::height).toInt());
    return session;
}

// Only a missing file gives nothing, as before the first save; any other failure throws, so the
// caller can tell an unreadable session from none.
std::optional<Session> read(const QString &path)
{
    const auto bytes = fileaccess::readWhole(path, fileaccess::MaxWholeFileBytes);
    if (!bytes) {
        if (bytes.error() == ENOENT)
            return std::nullopt;
        refuse(path, bytes.status().reason());
    }
    return decode(*bytes, path);
}

void write(const QString &path, const Session &session)
{
    // Messages name the path the caller gave, even when a link leads the write elsewhere.
    const QString failed = QStringLiteral("セッションファイル %1 に書き込めません（%2）");
    // A link stays a link: the file it points to is the one replaced.
    const QString target = fileaccess::resolveLinks(path);
    fileaccess::Folder folder(fileaccess::folderOf(target));
    if (!folder.isOpen())
        fileaccess::check(folder.error(), failed, path);
    const QString name = fileaccess::nameOf(target);
    // Stays empty when there is no file yet; otherwise its mode is handed to the temporary, so
    // replacing the file keeps its permissions.
    std::optional<fileaccess::FileStamp> existing;
    fileaccess::check(folder.refusalToReplace(name, &existing), failed, path);
    const QByteArray bytes = encode(session);
    fileaccess::NewFile temporary(folder, TemporaryName);
    fileaccess::check(temporary.create(existing ? std::optional(existing->mode) : std::nullopt), failed, path);
    fileaccess::check(temporary.write(bytes.constData(), bytes.size()), failed, path);
    fileaccess::check(temporary.finish(), failed, path);
    // The session's own name is touched only here, after the whole text is written and finished,
    // so a failure in an earlier step leaves the previous session in place.
    fileaccess::check(temporary.commit(name), failed, path);
}

} // namespace sessionfile

SessionWriter::SessionWriter(QString path, Source source) : mPath(std::move(path)), mSource(std::move(source))
{
    mTimer.setSingleShot(true);
    mTimer.setInterval(DelayMs);
    // The callback holds this, so the writer must stay at one address for its whole life.
    mTimer.callOnTimeout([this] { writeNow(); });
}

// A pending change is written here, which calls the source and onWritten: whatever they refer to
// must outlive the writer.
SessionWriter::~SessionWriter()
{
    flush();
}

void SessionWriter::changed()
{
    // Not restarted by later changes: steady typing is still written every DelayMs.
    if (!mTimer.isActive())
        mTimer.start();
}

// An inactive timer means no change is waiting, so nothing is written.
void SessionWriter::flush() noexcept
{
    if (mTimer.isActive())
        writeNow();
}

void SessionWriter::writeNow() noexcept
{
    // Stopped first so that a flush is not followed by a second, timed write. A failed write is
    // not retried until changed() is called again.
    mTimer.stop();
    QString failure;
    try {
        sessionfile::write(mPath, mSource());
    } catch (const SkinError &error) {
        failure = error.text();
    } catch (const std::exception &error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    // An empty text means success. This call is outside the try in a noexcept function, so an
    // exception from the handler would end the program.
    if (onWritten)
        onWritten(failure);
}

} // namespace novu
