#pragma once

// What the window keeps between runs beside tavi.ini, so that closing it, a crash or a kill loses
// nothing of the skin being made: every value of the skin, the skins opened or written lately, and
// how the preview was shown. tavi.ini keeps its own format for the 19 paths and the browse folder.

#include "skin/skinproject.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

namespace novu {

struct Session
{
    std::array<QString, SkinProject::ValueCount> values; ///< value v at v-1
    std::array<QString, SkinProject::CoordCount> coords; ///< coordinate c at c-1
    QString outputName;
    QStringList recentSkins;       ///< skin info files, the newest first, at most MaxRecentSkins
    std::optional<int> zoomFactor; ///< the previews' zoom, as the preview keeps it
    std::optional<QSize> windowSize;

    static constexpr int MaxRecentSkins = 8;

    /// The values of a project; the rest empty.
    static Session of(const SkinProject &project);
    /// Puts path first among the recent skins, once, dropping the oldest beyond the limit.
    void addRecentSkin(const QString &path);

    bool operator==(const Session &) const = default;
};

namespace sessionfile {

/// The file's name in the program folder.
QString fileName();

/// The session as the file holds it: UTF-8 JSON.
QByteArray encode(const Session &session);
/// Throws IoError naming path when the bytes are no session of this program.
Session decode(const QByteArray &bytes, const QString &path);

/// Nothing when there is no file; throws IoError when it cannot be read or is no session.
std::optional<Session> read(const QString &path);
/// Replaces the file safely (a temporary beside it renamed over it once complete, a link kept a
/// link); throws IoError naming the file and the reason.
void write(const QString &path, const Session &session);

} // namespace sessionfile

/// Keeps a session file up to date with a burst of changes written once: the first change after a
/// write starts a short wait, and the session as it is then is written, so that no change waits
/// more than Delay. A failed write is told and tried again at the next change.
class SessionWriter
{
public:
    static constexpr int DelayMs = 250;
    using Source = std::function<Session()>;

    SessionWriter(QString path, Source source);
    /// Writes what is still waiting.
    ~SessionWriter();
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;

    const QString &path() const { return mPath; }
    /// Something of the session changed: it is written within DelayMs.
    void changed();
    bool pending() const { return mTimer.isActive(); }
    /// Writes now what is waiting; nothing when nothing is.
    void flush() noexcept;

    /// Told after each write: empty on success, else the message.
    std::function<void(const QString &failure)> onWritten;

private:
    void writeNow() noexcept;

    QString mPath;
    Source mSource;
    QTimer mTimer;
};

} // namespace novu
