/*
 * Searches the command table by name and a module's runners by command, both from the front and
 * with nullptr when nothing matches.
 */
#include "commandtable.h"

namespace novu::cli {

const Command *findCommand(QStringView name)
{
    for (const Command &command : Commands) {
        if (QStringView(command.name) == name)
            return &command;
    }
    return nullptr;
}

Runner runnerOf(std::span<const RunnerEntry> runners, const Command &command)
{
    const auto found = std::ranges::find(runners, command.name, &RunnerEntry::command);
    return found == runners.end() ? nullptr : found->run;
}

} // namespace novu::cli
