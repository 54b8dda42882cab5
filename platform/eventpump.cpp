/*
 * Handles the events already pending in Qt's queue, then returns.
 */
#include "eventpump.h"

#include <QCoreApplication>

namespace novu {

void EventPump::pump()
{
    QCoreApplication::processEvents();
}

} // namespace novu
