/*
 * Holds the untemplated half of readJsonList: it logs each skipped element and, after the loop,
 * turns a list that gave nothing into a JsonFormatError.
 */
#include "core/models/json_list.h"

#include <QDebug>

void JsonList::leftOut(const char* record, qsizetype index, const std::exception& why)
{
    qWarning().noquote() << QStringLiteral("A list of %1: element %2 left out: %3")
                                .arg(QLatin1String(record))
                                .arg(index)
                                .arg(QString::fromUtf8(why.what()));
}

void JsonList::requireSomeRead(const char* record, qsizetype elements, qsizetype read)
{
    // An empty array passes (0 elements, 0 read), while 3 elements with 0 read throws.
    if (elements > 0 && read == 0)
        throw JsonFormatError(std::string("none of the ") + std::to_string(elements) +
                              " elements of a list of " + record + " could be read");
}
