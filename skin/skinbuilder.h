#pragma once

#include "skin/readstats.h"
#include "skin/skinproject.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace novu {

namespace fileaccess {
class InputFile;
class NewFile;
class OutputFile;
} // namespace fileaccess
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

    /// Cuts a chosen file into ss1.bmp .. ss19.bmp in outputFolder (empty: the process's current
    /// folder) by the read statistics. chooseFile runs after the bar is reset; an empty result
    /// cancels.
    void split(const std::function<QString()> &chooseFile, const QString &outputFolder, ProgressObserver &progress);

    /// The same, cutting by the given statistics (read from a skin info file, say) instead of
    /// this run's.
    void split(const std::function<QString()> &chooseFile, const QString &outputFolder, const ReadStats &stats,
               ProgressObserver &progress);

    /// Cuts imageFile into ss1.bmp .. ss19.bmp in folder by the statistics, all or nothing: the
    /// pieces are written in a staging folder beside them and replace the earlier ones together
    /// once all 19 are complete, so a failure leaves the earlier pieces byte-identical. A staging
    /// folder that an interrupted run left is removed first.
    void splitAll(const QString &imageFile, const QString &folder, const ReadStats &stats, ProgressObserver &progress);

    const ReadStats &stats() const { return mStats; }

    /// True while combine() or split() runs (they pump events, so a second start can arrive).
    bool isRunning() const { return mRunning; }

    QString imagePath(const SkinProject &project) const;
    QString infoPath(const SkinProject &project) const;

private:
    void appendSlot(int n, const QString &path, fileaccess::NewFile &image, const ImageIdentity &identity);
    static void copyPiece(fileaccess::OutputFile &out, const QString &piece, std::int64_t length,
                          fileaccess::InputFile &input, const QString &chosen);

    QString mProgramFolder;
    ReadStats mStats;
    bool mRunning = false;
};

} // namespace novu
