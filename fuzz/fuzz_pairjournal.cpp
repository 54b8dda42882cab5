// The recovery of an interrupted Combine on an arbitrary journal, over real files in a temporary
// folder beside a folder that stands for everything else: whatever the journal says, no file
// outside the folder written changes, nothing but the program's own names are removed there, and
// the two skin files are the ones that were there or the program's own temporary put in place.
//
// Input: one byte says which of the program's files lie beside the pair (a bit for each of
// .novu-image, .novu-info, .novu-old), the rest is the journal.
#include "skin/errors.h"
#include "skin/pairjournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <map>

using namespace novu;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

std::map<QString, QByteArray> contents(const QString &folder)
{
    std::map<QString, QByteArray> all;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        all[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not a file>");
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    static QTemporaryDir root;
    check(root.isValid());
    const QString folder = root.filePath(QStringLiteral("written")), outside = root.filePath(QStringLiteral("outside"));
    QDir(folder).removeRecursively();
    check(QDir().mkpath(folder) && QDir().mkpath(outside));
    write(outside + QStringLiteral("/out.txt"), "outside");
    write(outside + QStringLiteral("/.novu-info"), "outside temporary");
    write(folder + QStringLiteral("/out.bmp"), "image");
    write(folder + QStringLiteral("/out.txt"), "info");
    const QString own[] = {PairJournal::ImageTemporary, PairJournal::InfoTemporary, PairJournal::ImageBackup};
    for (int i = 0; i < 3; ++i) {
        if (data[0] & (1 << i))
            write(folder + u'/' + own[i], own[i].toUtf8());
    }
    write(folder + u'/' + PairJournal::JournalName,
          QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    const auto outsideBefore = contents(outside);
    const auto before = contents(folder);

    fileaccess::Folder written(folder);
    check(written.isOpen());
    PairJournal journal(written);
    try {
        journal.recover();
    } catch (const IoError &) {
        check(contents(folder) == before); // a refusal changes nothing
    }
    check(contents(outside) == outsideBefore);
    for (const auto &[name, bytes] : contents(folder)) {
        const auto was = before.find(name);
        // Only a temporary of ours may have been renamed over a skin file.
        check((was != before.end() && was->second == bytes) || bytes == PairJournal::InfoTemporary.toUtf8()
              || bytes == PairJournal::ImageTemporary.toUtf8());
    }
    return 0;
}
