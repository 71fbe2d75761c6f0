/*
 * Ties a message label to a field by storing the field's address in a property of the label. show
 * reuses the note that of finds, or inserts one into the layout that holds the field; clear
 * deletes it.
 */
#include "ui/kit/desk_field_note.h"

#include "ui/kit/desk_label.h"

#include <QBoxLayout>
#include <QWidget>

namespace {
const char* const kNoteOf = "deskFieldNoteOf";

// The box layout that holds `field` as an item, and its index there.
QBoxLayout* boxHolding(QLayout* layout, const QWidget* field, int* index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == field) {
            *index = i;
            // A field held by another kind of layout, such as a grid, gives null here, and show
            // then adds nothing.
            return qobject_cast<QBoxLayout*>(layout);
        }
        if (QBoxLayout* inner = boxHolding(item->layout(), field, index))
            return inner;
    }
    return nullptr;
}
} // namespace

namespace DeskFieldNote {

DeskLabel* of(const QWidget* field)
{
    if (!field || !field->parentWidget())
        return nullptr;
    // The address is only compared as a number, never followed.
    const auto key = quintptr(field);
    // The note is a sibling of the field even when a nested layout holds them both, so direct
    // children are enough.
    for (DeskLabel* note :
         field->parentWidget()->findChildren<DeskLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (note->property(kNoteOf).value<quintptr>() == key)
            return note;
    }
    return nullptr;
}

void show(QWidget* field, const QString& text)
{
    if (DeskLabel* note = of(field)) {
        note->setText(text);
        note->show();
        return;
    }
    int index = -1;
    QBoxLayout* box =
        field->parentWidget() ? boxHolding(field->parentWidget()->layout(), field, &index) : nullptr;
    if (!box)
        return;
    auto* note = new DeskLabel(text, DeskTextStyle(12, 500, DeskTextTone::danger));
    note->setObjectName(QStringLiteral("fieldNote"));
    note->setWrap(true);
    note->setProperty(kNoteOf, QVariant::fromValue(quintptr(field)));
    box->insertWidget(index + 1, note);
}

void clear(QWidget* field)
{
    delete of(field);
}

} // namespace DeskFieldNote
