#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace novu {

/// Tells when files in watched folders are complete: written and closed by their writer, or
/// renamed or linked into place (a new name is told when it appears, and again when its writer
/// closes it). A file being rewritten is not told until it is closed; the events of one burst are
/// told in one go, each file once, at once rather than after a pause.
class FileCompletions : public QObject
{
    Q_OBJECT
public:
    explicit FileCompletions(QObject *parent = nullptr);
    ~FileCompletions() override;

    /// Watches exactly these folders (absolute paths) from now on.
    void watchFolders(const QStringList &folders);

signals:
    /// files: absolute paths of files completed since the last call.
    void completed(const QStringList &files);
    /// Some events were lost (the system's queue overflowed): any file may have changed.
    void lost();

private:
    struct Source;
    std::unique_ptr<Source> mSource;
};

} // namespace novu
