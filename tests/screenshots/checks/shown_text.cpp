/*
 * Reads the texts out of a list of widgets and pairs them with a colour where the kit can tell it.
 * shownTexts tries a widget against the kit's types, then Qt's, and the first match decides which
 * getters are read; the tooltip follows in every case. Entries keep the order of the widgets, and
 * one widget may give none or several.
 */
#include "screenshots/checks/shown_text.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_fixed_surface.h"
#include "ui/kit/desk_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace {
QString plain(const QLabel* label)
{
    // Tags would otherwise count as shown text: "<b>Total</b>" becomes "Total". A label set to
    // PlainText draws its tags as they are, so they stay.
    if (!Qt::mightBeRichText(label->text()) || label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}
} // namespace

QList<ShownText> shownTexts(const QList<QWidget*>& widgets, bool dark)
{
    QList<ShownText> out;
    // Blank texts are dropped here, so the branches below can pass an empty one without a test.
    const auto add = [&out](QWidget* w, const QString& text, QColor color = {}) {
        if (!text.trimmed().isEmpty())
            out.append({w, text, color});
    };
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<DeskLabel*>(w)) {
            add(w, label->text(),
                DeskFixedSurface::shownColor(w, label->textStyle().color, label->textStyle().colorFor(dark)));
        } else if (auto* cell = qobject_cast<DeskCellText*>(w)) {
            add(w, cell->spec().text, DeskCellText::textColor(cell->spec(), dark));
            add(w, cell->spec().secondary);
        } else if (auto* button = qobject_cast<DeskButton*>(w)) {
            add(w, button->text(), button->labelColor());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            // Its palette does not tell the colour a style sheet gives it.
            add(w, plain(label));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(w, button->text());
        } else if (auto* field = qobject_cast<QLineEdit*>(w)) {
            add(w, field->text());
            add(w, field->placeholderText());
        } else if (auto* edit = qobject_cast<QTextEdit*>(w)) {
            add(w, edit->toPlainText());
            add(w, edit->placeholderText());
        } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) {
            add(w, edit->toPlainText());
            add(w, edit->placeholderText());
        } else {
            add(w, w->accessibleName());
        }
        // Goes in without a colour; themeFindings tells it from the widget's own text by comparing
        // with toolTip().
        add(w, w->toolTip());
    }
    return out;
}
