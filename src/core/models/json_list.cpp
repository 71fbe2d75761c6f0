#include "core/models/json_list.h"

#include <QDebug>

void JsonList::leftOut(const char* record, qsizetype index, const std::exception& why)
{
    qWarning().noquote() << QStringLiteral("A list of %1: element %2 left out: %3")
                                .arg(QLatin1String(record))
                                .arg(index)
                                .arg(QString::fromUtf8(why.what()));
}
