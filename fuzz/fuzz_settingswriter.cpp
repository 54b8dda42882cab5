// The settings writer on an arbitrary existing file with an arbitrary key and value: afterwards
// every line the program does not own is byte-identical, the one it owns holds the value, and the
// value reads back. A refused write leaves the whole file byte-identical.
//
// Input: one byte picks the key (file1..file19, defdir), two give the value's length, the value's
// bytes (UTF-8) follow, and the rest is the existing file.
#include "skin/errors.h"
#include "skin/inifile.h"
#include "skin/osfiles.h"
#include "skin/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace novu;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    check(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

/// The byte order mark a file starts with, which is no part of its first line.
QByteArray byteOrderMark(const QByteArray &bytes)
{
    for (const char *mark : {"\xef\xbb\xbf", "\xff\xfe", "\xfe\xff"}) {
        if (bytes.startsWith(mark))
            return mark;
    }
    return {};
}

/// The file's text as the writer sees it, without its byte order mark: 16-bit units in a UTF-16
/// file (with a mark or without, as the settings file tells them), bytes otherwise.
std::vector<char16_t> units(const QByteArray &bytes, IniFile::Encoding encoding)
{
    std::vector<char16_t> out;
    const QByteArray mark = byteOrderMark(bytes);
    const bool big = encoding == IniFile::Encoding::Utf16BigEndian;
    if (encoding != IniFile::Encoding::EightBit) {
        // Only a UTF-16 mark is one there: UTF-8's three bytes are text of a UTF-16 file.
        const qsizetype start = mark.size() == 2 ? 2 : 0;
        for (qsizetype i = start; i + 1 < bytes.size(); i += 2) {
            const auto a = char16_t(quint8(bytes[i])), b = char16_t(quint8(bytes[i + 1]));
            out.push_back(big ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
    } else {
        for (const char c : bytes.sliced(mark.size()))
            out.push_back(char16_t(quint8(c)));
    }
    return out;
}

std::vector<char16_t> units(QStringView text, bool sixteen)
{
    std::vector<char16_t> out;
    if (sixteen) {
        for (const QChar c : text)
            out.push_back(c.unicode());
    } else {
        // As the settings file stores names: a reserved code point stands for its byte.
        for (const char c : fileaccess::os::encodeName(text.toString()))
            out.push_back(char16_t(quint8(c)));
    }
    return out;
}

struct Line
{
    std::vector<char16_t> text;
    std::vector<char16_t> end;
    bool operator==(const Line &) const = default;
};

/// CR LF, a lone LF and a lone CR each end a line.
std::vector<Line> lines(const std::vector<char16_t> &text)
{
    std::vector<Line> out;
    size_t i = 0;
    while (i < text.size()) {
        Line line;
        while (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            line.text.push_back(text[i++]);
        if (i < text.size())
            line.end.push_back(text[i++]);
        if (line.end == std::vector<char16_t>{u'\r'} && i < text.size() && text[i] == u'\n')
            line.end.push_back(text[i++]);
        out.push_back(std::move(line));
    }
    return out;
}

template <typename T> bool startsWith(const std::vector<T> &a, const std::vector<T> &prefix)
{
    return a.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), a.begin());
}

/// The key line as the writer makes it: its name as in the file up to the first "=", then the
/// value.
bool isKeyLine(const std::vector<char16_t> &line, const std::vector<char16_t> &value)
{
    const auto eq = std::find(line.begin(), line.end(), u'=');
    return eq != line.end() && std::vector<char16_t>(eq + 1, line.end()) == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    // In memory where the system has such a folder: every run syncs the file it writes.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/novu-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/novu-fuzz-XXXXXX"));
    check(dir.isValid());
    const QString folder = dir.path() + u'/';
    const QString path = folder + QStringLiteral("tavi.ini");

    const int key = data[0] % 20; // 0..18: file1..file19, 19: defdir
    const size_t valueLength = std::min<size_t>(size - 3, size_t(data[1]) | size_t(data[2]) << 8);
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(valueLength));
    const QByteArray before(reinterpret_cast<const char *>(data + 3 + valueLength), qsizetype(size - 3 - valueLength));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(before) == before.size());
    }

    SettingsStore store(path, folder);
    try {
        if (key < 19)
            store.WriteSlotPath(key + 1, value);
        else
            store.WriteBrowseLocation(value);
    } catch (const SettingsError &) {
        check(readFile(path) == before);
        return 0;
    }
    const QByteArray after = readFile(path);
    const QString readBack =
        key < 19 ? SettingsStore(path, folder).ReadSlotPath(key + 1) : SettingsStore(path, folder).ReadBrowseLocation();
    // A read gives at most 2047 characters, a pair of surrogates counting as one.
    check(readBack == value || (value.startsWith(readBack) && readBack.toUcs4().size() == 2047));
    if (after == before)
        return 0; // the value was there already

    check(byteOrderMark(after) == byteOrderMark(before));
    const IniFile::Encoding encoding = IniFile(before).encoding();
    const bool sixteen = encoding != IniFile::Encoding::EightBit;
    const std::vector<char16_t> valueUnits = units(value, sixteen);
    const std::vector<Line> a = lines(units(before, encoding)), b = lines(units(after, encoding));
    // The lines both files share at their start and at their end, then what lies between.
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::vector<Line> was(a.begin() + qsizetype(head), a.end() - qsizetype(tail));
    std::vector<Line> now(b.begin() + qsizetype(head), b.end() - qsizetype(tail));

    if (was.size() == 1 && now.size() == 1 && was[0].end == now[0].end) {
        // A value replaced where it stands: the bytes up to its "=" are the file's own.
        const auto eq = std::find(was[0].text.begin(), was[0].text.end(), u'=');
        check(eq != was[0].text.end());
        const std::vector<char16_t> name(was[0].text.begin(), eq + 1);
        check(startsWith(now[0].text, name) && isKeyLine(now[0].text, valueUnits));
        return 0;
    }
    // Otherwise lines were added: the key line, after a new section line when there was none. A
    // last line without a line end may have got one, and nothing else changed.
    size_t at = 0;
    if (!was.empty()) {
        check(was.size() == 1 && was[0].end.empty() && !now.empty() && now[0].text == was[0].text
              && !now[0].end.empty());
        at = 1;
    }
    check(now.size() - at == 1 || now.size() - at == 2);
    if (now.size() - at == 2)
        check(now[at].text == units(u"[tavi]", sixteen));
    check(isKeyLine(now.back().text, valueUnits));
    return 0;
}
