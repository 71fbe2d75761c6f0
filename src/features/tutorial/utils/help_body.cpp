/*
 * Splits a help text into lines and classifies each one as a gap, a list item or a paragraph, in
 * the order of the text.
 */
#include "features/tutorial/utils/help_body.h"

#include <QRegularExpression>

namespace HelpBody {

QList<HelpParagraph> parse(const QString& body)
{
    // White space after the marker is required, so "2. Open" gives "2." and "Open", while "3.5 %"
    // and "-5" stay paragraphs.
    static const QRegularExpression kItem(QStringLiteral("^(•|-|\\d+\\.)\\s+(.*)$"));
    QList<HelpParagraph> paragraphs;
    // Empty parts are kept, so an empty body gives one gap, not an empty list.
    for (const QString& raw : body.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            paragraphs.append({HelpParagraph::Kind::gap});
            continue;
        }
        const QRegularExpressionMatch item = kItem.match(line);
        if (item.hasMatch()) {
            const QString marker = item.captured(1) == u"-" ? QStringLiteral("•") : item.captured(1);
            paragraphs.append({HelpParagraph::Kind::item, marker, item.captured(2)});
            continue;
        }
        paragraphs.append({HelpParagraph::Kind::paragraph, {}, line});
    }
    return paragraphs;
}

} // namespace HelpBody
