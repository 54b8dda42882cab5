// Arbitrary bytes as a settings file: parsing gives the bytes back, a write changes the one key
// it names and no other key or line, and the written value reads back exactly.
#include "skin/inifile.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Probe
{
    const char *section;
    const char *key;
};

constexpr std::array<Probe, 7> Probes{{
    {"tavi", "file1"},
    {"tavi", "file10"},
    {"tavi", "defdir"},
    {"TAVI", "FILE19"},
    {" tavi ", "file2"},
    {"other", "file1"},
    {"s", "k"},
}};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const novu::IniFile before(input);
    check(before.bytes() == input);

    const Probe &target = Probes[size % Probes.size()];
    const QByteArray value = QByteArrayLiteral(" \"C:\\new=") + input.left(8).replace('\r', 'r').replace('\n', 'n');
    const auto oldValue = before.value(target.section, target.key);

    novu::IniFile after(input);
    const bool eightBit = before.encoding() == novu::IniFile::Encoding::EightBit;
    if (!after.setValue(target.section, target.key, value)) {
        // A value holding a NUL is refused; else only a UTF-16 file refuses: one that would not
        // come back unchanged, or a value that is no UTF-8. It stays as it was.
        check((!eightBit || value.contains('\0')) && after.bytes() == input);
        return 0;
    }
    const QByteArray written = after.bytes();
    const novu::IniFile reread(written);
    check(reread.bytes() == written);
    check(reread.value(target.section, target.key) == value);

    // A replaced value changes only that value's bytes; an added key only adds bytes.
    if (oldValue && eightBit)
        check(written.size() == input.size() - oldValue->size() + value.size());
    else
        check(written.size() > input.size() || (oldValue && !eightBit));

    const auto sameName = [](const char *a, const char *b) {
        return QByteArray(a).trimmed().compare(QByteArray(b).trimmed(), Qt::CaseInsensitive) == 0;
    };
    for (const Probe &probe : Probes) {
        if (!sameName(probe.section, target.section) || !sameName(probe.key, target.key))
            check(reread.value(probe.section, probe.key) == before.value(probe.section, probe.key));
    }
    return 0;
}
