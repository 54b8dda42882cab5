// The picture commands' module: its one entry runs probe, check or render in the run's application.
#include "commandrun.h"
#include "commands.h"
#include "console.h"
#include "picturecommands.h"
#include "pictures.h"

namespace {

using namespace novu::cli;

constexpr RunnerEntry PictureRunners[] = {{u"probe", &runProbe}, {u"check", &runCheck}, {u"render", &runRender}};
static_assert(coversModule(PictureRunners, Module::Pictures));

} // namespace

extern "C" Q_DECL_EXPORT int novu_skin_picture_command(const Command &command, const QStringList &args,
                                                       ApplicationSlot &slot)
{
    static_assert(std::is_same_v<decltype(&novu_skin_picture_command), PictureCommandEntry>);
    useApplicationSlot(slot);
    const Runner runner = runnerOf(PictureRunners, command);
    if (!runner)
        return ExitProblem; // main sends only the module's commands
    return runCommand(command, runner, args);
}
