#pragma once

#include <QJsonObject>
#include <QString>

namespace novu::cli {

/// One object of --json output: compact, on one line, keys in a fixed (alphabetical) order.
QString jsonLine(const QJsonObject &object);

} // namespace novu::cli
