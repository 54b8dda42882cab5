// The picture commands' module: its one entry runs probe, check or render in the run's application.
#include "commandrun.h"
#include "commands.h"
#include "picturecommands.h"
#include "pictures.h"

extern "C" __attribute__((visibility("default"))) int
novu_skin_picture_command(const QString &command, const QStringList &args, novu::cli::ApplicationSlot &slot)
{
    using namespace novu::cli;
    static_assert(std::is_same_v<decltype(&novu_skin_picture_command), PictureCommandEntry>);
    useApplicationSlot(slot);
    const Runner runner = command == u"probe" ? &runProbe
        : command == u"check"                 ? &runCheck
        : command == u"render"                ? &runRender
                                              : nullptr;
    if (!runner)
        return usageFailure(QStringLiteral("unknown command '%1'").arg(command), {});
    return runCommand(runner, command, args);
}
