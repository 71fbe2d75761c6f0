#include "ui/kit/desk_bare_input.h"

#include "ui/kit/desk_focus_ring.h"

#include <QLineEdit>

void deskBareInput(QLineEdit* field, const QString& hint, const TextStyle& hintStyle)
{
    field->setFrame(false);
    // The box around it shows the keyboard's focus, not a second ring inside it over the text.
    DeskFocusRing::ringParent(field);
    field->setPlaceholderText(hint);
    field->setTextMargins(0, 0, 0, 0);
    field->setContentsMargins(0, 0, 0, 0);
    field->setFont(hintStyle.font());
    if (hintStyle.color.isValid()) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::PlaceholderText, hintStyle.color);
        field->setPalette(palette);
    }
    // Beats the theme's field look in every state (focus and error included).
    field->setStyleSheet(
        QStringLiteral("QLineEdit,QLineEdit:focus,QLineEdit:disabled,QLineEdit[error=\"true\"]{"
                       "background:transparent;border:none;padding:0px;margin:0px;}"));
}
