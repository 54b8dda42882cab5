#pragma once

#include "skin/fileaccess.h"
#include "skin/readstats.h"
#include "skin/skinproject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace novu {

struct ImageIdentity;

/// What Combine and Split need from the window while they run: the progress bar and one turn of
/// the message loop. The command-line tool plugs in a terminal bar, tests a recorder.
class ProgressObserver
{
public:
    virtual ~ProgressObserver() = default;
    virtual void setProgress(int maximum, int position) = 0;
    virtual void pumpEvents() = 0;
};

/// Combine and Split over real files. Holds the read statistics for the run.
class SkinBuilder
{
public:
    /// programFolder ends with a path separator; the skin files are written there.
    explicit SkinBuilder(QString programFolder);

    /// Joins the 19 slot files into programFolder + OutputName + ".bmp" and writes the skin info
    /// file beside it. Both files are replaced together once both are complete and synced; a
    /// failure before that leaves the earlier pair byte-identical and throws IoError. (Only a sync
    /// of the folders after the renames can fail with the new pair in place, and it says so; and
    /// when the info file's rename fails and the old image cannot be put back either, the next
    /// Combine completes the new pair.) Whenever the process dies, the next Combine first
    /// finishes or undoes the interrupted one (see PairJournal).
    void combine(SkinProject &project, ProgressObserver &progress);

    /// The window's Split: chooseFile runs after the bar is reset (an empty result cancels), and
    /// the chosen image is cut by the read statistics of its own skin info file (statsFor()) into
    /// ss1.bmp .. ss19.bmp in outputFolder (empty: the process's current folder), as split() does.
    void split(const std::function<QString()> &chooseFile, const QString &outputFolder, ProgressObserver &progress);

    /// Cuts imageFile into ss1.bmp .. ss19.bmp in folder by the statistics, all or nothing: the
    /// pieces are written in a staging folder beside them and replace the earlier ones together
    /// once all 19 are complete, so a failure leaves the earlier pieces byte-identical, and a run
    /// that dies while they are moved in is finished by the next one.
    void split(const QString &imageFile, const QString &folder, const ReadStats &stats, ProgressObserver &progress);

    /// The file name of slot n's piece that split() writes: ss1.bmp .. ss19.bmp.
    static QString pieceName(int n);

    /// The read statistics that cut imageFile: those of the info file of the same name beside it
    /// (its ".txt"), else of the info file noted last (noteInfoFile()), else this run's last
    /// Combine's when imageFile holds the very bytes it wrote; each only when they add up to the
    /// image's size. Throws IoError naming the image and why no info file fits.
    ReadStats statsFor(const QString &imageFile) const;

    /// An info file the user opened: Split may cut an image by its statistics.
    void noteInfoFile(const QString &infoFile) { mLastInfoFile = infoFile; }

    const ReadStats &stats() const { return mStats; }

    /// True while combine() or split() runs (they pump events, so a second start can arrive).
    bool isRunning() const { return mRunning; }

    QString imagePath(const SkinProject &project) const;
    QString infoPath(const SkinProject &project) const;

private:
    void appendSlot(int n, const QString &path, fileaccess::NewFile &image, const ImageIdentity &identity);
    void splitStaged(const QString &imageFile, const QString &folder, const ReadStats &stats,
                     ProgressObserver &progress);
    static void copyPiece(fileaccess::OutputFile &out, const QString &piece, std::int64_t length,
                          fileaccess::InputFile &input, const QString &chosen);

    QString mProgramFolder;
    ReadStats mStats;
    /// The image the last Combine wrote, as it stood then: what mStats cut.
    QString mLastImage;
    std::optional<fileaccess::FileStamp> mLastImageStamp;
    QString mLastInfoFile;
    bool mRunning = false;
};

} // namespace novu
