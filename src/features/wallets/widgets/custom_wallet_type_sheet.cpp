/*
 * Builds a one-field form and keeps its button in step with the text. Each edit is capitalised in
 * place and followed by refresh, which gives the button a handler only while the name is long
 * enough. The button and the Return key both end in submit, which pops the enclosing PageNavigator
 * with the name.
 */
#include "features/wallets/widgets/custom_wallet_type_sheet.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_window_header.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"

#include <QAction>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Every word starts with a capital, as the field's keyboard would do it.
QString capitaliseWords(QString text)
{
    bool wordStart = true;
    // Only the first character of a word changes, so "ma BANQUE" becomes "Ma BANQUE". One QChar
    // replaces one QChar, so the length stays the same and a cursor position remains valid.
    for (QChar& c : text) {
        if (c.isSpace()) {
            wordStart = true;
        } else {
            if (wordStart)
                c = c.toUpper();
            wordStart = false;
        }
    }
    return text;
}
} // namespace

CustomWalletTypeSheet::CustomWalletTypeSheet(const QString& initialText, bool french, QWidget* parent)
    : QWidget(parent), m_french(french), m_field(new QLineEdit), m_add(nullptr)
{
    setObjectName(QStringLiteral("customWalletTypeSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    column->addWidget(
        deskWindowHeader(french ? QStringLiteral("Ajouter un type") : QStringLiteral("Add a type")));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(14);
    auto* hint = new DeskLabel(
        french ? QStringLiteral("Le nom de votre banque, carte ou service. Il est ajouté tout de suite pour "
                                "vous ; nous ajouterons ensuite son logo.")
               : QStringLiteral("The name of your bank, card or service. It's added for you right away; "
                                "we'll add its logo afterwards."),
        DeskTextStyle(14, 400, DeskTextTone::muted));
    hint->setWrap(true);
    body->addWidget(hint);
    m_field->setObjectName(QStringLiteral("customTypeField"));
    m_field->setMaxLength(kMaxLength);
    m_field->setPlaceholderText(french ? QStringLiteral("Ex. Bimpli, Banque X, Wave…")
                                       : QStringLiteral("E.g. Bimpli, Bank X, Wave…"));
    m_field->addAction(MaterialIcons::icon(QStringLiteral("account_balance"), QColor(0xFF8A8A8A), 18),
                       QLineEdit::LeadingPosition);
    // The initial text is capitalised here because setText does not emit textEdited, so the
    // handler below never sees it.
    m_field->setText(capitaliseWords(initialText.left(kMaxLength)));
    body->addWidget(m_field);
    m_add = new DeskButton(
        {.label = french ? QStringLiteral("Ajouter") : QStringLiteral("Add"), .primary = true});
    m_add->setObjectName(QStringLiteral("customTypeAdd"));
    body->addWidget(m_add);
    column->addLayout(body);

    // textEdited reports user edits only, so the setText inside does not call this handler again.
    // setText moves the cursor to the end, which is why its position is saved first and put back.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = m_field->cursorPosition();
        const QString capitalised = capitaliseWords(text);
        if (capitalised != text) {
            m_field->setText(capitalised);
            m_field->setCursorPosition(cursor);
        }
        refresh();
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { submit(); });
    // Sets the button's first state, and so must come after both the field's text and m_add exist.
    refresh();
    // Focus is taken on the next turn of the event loop. The field is the timer's context, so the
    // call is dropped if the field is deleted first.
    QTimer::singleShot(0, m_field, [field = m_field] { field->setFocus(); });
}

bool CustomWalletTypeSheet::canSubmit() const
{
    // Outer blanks do not count: " a " has one character and is refused.
    return m_field->text().trimmed().size() >= 2;
}

void CustomWalletTypeSheet::refresh()
{
    m_add->setOnPressed(canSubmit() ? std::function<void()>([this] { submit(); }) : std::function<void()>());
}

void CustomWalletTypeSheet::submit()
{
    // The Return key arrives here without passing through the button's handler, so the length is
    // tested again.
    if (!canSubmit())
        return;
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop(QVariant::fromValue(m_field->text().trimmed()));
}
