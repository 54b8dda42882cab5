#pragma once

#include "skin/skinbuilder.h"

#include <functional>

namespace novu::cli {

/// Combine's and Split's progress as a bar on standard error, drawn only when standard error is a
/// terminal, so that logs and pipes get no control characters, and not at all when quiet.
class TerminalProgress : public ProgressObserver
{
public:
    explicit TerminalProgress(bool quiet);
    ~TerminalProgress() override;

    void setProgress(int maximum, int position) override;
    void pumpEvents() override;

    /// Ends the bar's line, so that whatever is printed next starts on a line of its own.
    void finish();

private:
    bool mEnabled;
    bool mDrawn = false;
};

/// Runs combine's or split's work with the bar (none when quiet). A SkinError ends the bar's line
/// and is reported in the window's words, giving ExitProblem; otherwise the work's own exit status.
int runWithProgress(bool quiet, const std::function<int(ProgressObserver &)> &work);

} // namespace novu::cli
