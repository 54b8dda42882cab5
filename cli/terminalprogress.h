#pragma once

#include "skin/combine.h"

namespace novu::cli {

/// Combine's and Split's progress as a bar on standard error, drawn only when standard error is a
/// terminal, so that logs and pipes get no control characters.
class TerminalProgress : public ProgressObserver
{
public:
    TerminalProgress();
    ~TerminalProgress() override;

    void setProgress(int maximum, int position) override;
    void pumpEvents() override;

    /// Ends the bar's line, so that whatever is printed next starts on a line of its own.
    void finish();

private:
    bool mEnabled;
    bool mDrawn = false;
};

} // namespace novu::cli
