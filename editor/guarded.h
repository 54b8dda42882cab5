#pragma once

#include "platform/errorreport.h"

#include <exception>

namespace novu {

/// Runs an event's work; an error ends it and goes to the standard error report, so no exception
/// crosses Qt's signal and event machinery.
template <class Work> void guarded(ErrorReport &report, Work &&work) noexcept
{
    try {
        work();
    } catch (...) {
        report.show(std::current_exception());
    }
}

} // namespace novu
