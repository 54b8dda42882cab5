#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace novu {

/// Tells when files in watched folders are complete: written and closed by their writer, or
/// renamed into place; and, in the folders asked for, linked into place (a save through an
/// unnamed temporary, when no file of that name was there). A file being rewritten is not told
/// until it is closed; the events of one burst are told in one go, each file once, at once rather
/// than after a pause.
class FileCompletions : public QObject
{
    Q_OBJECT
public:
    explicit FileCompletions(QObject *parent = nullptr);
    ~FileCompletions() override;

    /// Watches exactly these folders (absolute paths) from now on; in those of awaitingNames, the
    /// appearance of a new name is told too. Watching for new names only where a file is missing
    /// spares a wake-up at every temporary an editor creates. files are the ones the caller
    /// follows in them: where a folder's events leave out a file rewritten in place (Windows),
    /// those files are watched themselves.
    void watchFolders(const QStringList &folders, const QStringList &awaitingNames = {}, const QStringList &files = {});

signals:
    /// files: absolute paths of files completed since the last call.
    void completed(const QStringList &files);
    /// files: absolute paths of names removed or renamed away since the last call.
    void gone(const QStringList &files);
    /// Some events were lost (the system's queue overflowed): any file may have changed.
    void lost();

private:
    struct Source;
    std::unique_ptr<Source> mSource;
};

} // namespace novu
