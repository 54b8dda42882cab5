#pragma once

namespace novu {

/// One turn of the message loop without waiting, so the window repaints and takes input in the
/// middle of a long command.
class EventPump
{
public:
    virtual ~EventPump() = default;
    virtual void pump();
};

} // namespace novu
