#pragma once
// The paragraphs of a help section's body: one per line; an empty line is a
// small gap, and a line that starts with "•", "-" or a number and a full stop,
// then white space, is a list item ("-" shows as "•").
#include <QList>
#include <QString>

struct HelpParagraph {
    enum class Kind { gap, paragraph, item };
    Kind kind = Kind::paragraph;
    QString marker = {}; // items only
    QString text = {};
    bool operator==(const HelpParagraph&) const = default;
};

namespace HelpBody {
QList<HelpParagraph> parse(const QString& body);
} // namespace HelpBody
