// Arbitrary bytes read as a skin info file into a project. Whatever was read must write back out
// and read again to the same texts.
#include "skin/errors.h"
#include "skin/infofile.h"

#include <cstdint>
#include <cstdlib>

using namespace novu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    SkinProject project;
    infofile::apply(bytes, project);

    QByteArray written;
    try {
        written = infofile::encode(project, ReadStats{});
    } catch (const SkinError &) {
        // A kept stray byte can meet a character rewritten to its preferred code; refused, fine.
        return 0;
    }
    SkinProject again;
    infofile::apply(written, again);
    for (int c = 1; c <= SkinProject::CoordCount; ++c)
        if (again.coord(c) != project.coord(c))
            std::abort();
    for (int v = SkinProject::FirstLayoutValue; v <= SkinProject::ValueCount; ++v)
        if (again.value(v) != project.value(v))
            std::abort();
    if (again.outputName() != project.outputName())
        std::abort();
    return 0;
}
