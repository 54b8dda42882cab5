/*
 * Makes one-line JSON without a line break, which printLine adds.
 */
#include "jsonline.h"

#include <QJsonDocument>

namespace novu::cli {

QString jsonLine(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace novu::cli
