#pragma once
// Text from the user or the server (names, notes, categories, places,
// countries, messages) is shown as typed, never read as markup. Every QLabel
// of the app is a PlainLabel; rich text only where the app writes the markup
// itself, every outside part escaped, on a label set to Qt::RichText.
#include <QLabel>

class PlainLabel : public QLabel {
    Q_OBJECT
  public:
    explicit PlainLabel(const QString& text = {}, QWidget* parent = nullptr);
    explicit PlainLabel(QWidget* parent) : PlainLabel(QString(), parent) {}
};

namespace PlainText {
// `text` as a tooltip shows it: a tooltip reads markup when it finds some, so
// a text that looks like markup is escaped (and kept on its lines).
QString toolTip(const QString& text);
} // namespace PlainText
