#pragma once
// A text field's content with its selection, as seen by the input formatters
// (amount fields, code fields). A collapsed selection is the caret.
#include <QString>

struct TextEditingValue {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    static TextEditingValue withCaret(QString text, int offset) { return {std::move(text), offset, offset}; }
    bool operator==(const TextEditingValue&) const = default;
};
