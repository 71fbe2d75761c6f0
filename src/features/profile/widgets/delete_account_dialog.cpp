/*
 * Asks the user to type a keyword before the account deletion can be confirmed. Each change of the
 * field goes through follow(), which enables the confirm button only while matches() accepts the
 * text. The dialog deletes nothing itself: it pops true or false through the PageNavigator and
 * leaves the rest to the opener.
 */
#include "features/profile/widgets/delete_account_dialog.h"

#include "core/localization/text_tables.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QColor kDanger(0xFFEF4444);
}

// A lookup that returns the key itself or an empty text counts as having no keyword, and the
// "delete_3" text is used instead.
QString DeleteAccountDialog::keyword(bool french)
{
    const QString key = QStringLiteral("delete_account_confirm_keyword");
    const QString text = zelkText(french, key);
    return text == key || text.isEmpty() ? zelkText(french, QStringLiteral("delete_3")) : text;
}

// Only the typed text is trimmed and put in capitals, so the keyword must already be in capitals
// without outer spaces. With the keyword "DELETE", " delete " matches; a keyword written "Delete"
// could never be matched.
bool DeleteAccountDialog::matches(const QString& typed, const QString& keyword)
{
    return typed.trimmed().toUpper() == keyword;
}

DeleteAccountDialog::DeleteAccountDialog(bool french, QWidget* parent)
    : DialogPanel(16, parent), m_keyword(keyword(french)), m_field(new QLineEdit),
      m_cancel(new DialogButton(DialogButton::Kind::Text, zelkText(french, QStringLiteral("cancel")))),
      m_confirm(new DialogButton(DialogButton::Kind::Text,
                                 zelkText(french, QStringLiteral("delete_account_action"))))
{
    setObjectName(QStringLiteral("deleteAccountDialog"));
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 16, 12);
    column->setSpacing(10);
    auto* title = new DeskLabel(zelkText(french, QStringLiteral("delete_account_warning_title")),
                                DeskTextStyle(17, 700));
    title->setWrap(true);
    column->addWidget(title);

    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 8, 0);
    bodyColumn->setSpacing(0);
    auto* warning = new DeskLabel(zelkText(french, QStringLiteral("delete_account_warning")),
                                  DeskTextStyle(14, 400, DeskTextTone::muted));
    warning->setWrap(true);
    bodyColumn->addWidget(warning);
    bodyColumn->addSpacing(14);
    auto* prompt = new DeskLabel(zelkText(french, QStringLiteral("delete_account_confirm_prompt")),
                                 DeskTextStyle(14, 600));
    prompt->setWrap(true);
    bodyColumn->addWidget(prompt);
    bodyColumn->addSpacing(8);
    m_field->setObjectName(QStringLiteral("deleteKeywordField"));
    m_field->setPlaceholderText(m_keyword);
    m_field->setInputMethodHints(Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    bodyColumn->addWidget(m_field);
    auto* scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the widget's background fill on; set earlier, it
    // would be undone and the body would cover the panel's surface.
    body->setAutoFillBackground(false);
    scroll->setMinimumHeight(200);
    column->addWidget(scroll, 1);

    m_confirm->setLabelColor(kDanger);
    m_confirm->setObjectName(QStringLiteral("deleteConfirmButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    // Every character shows in capitals as it is typed.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Read before setText(), which moves the cursor to the end. Typing "e" into "DLETE" after
        // the D gives "DeLETE" with the cursor at 2; the text becomes "DELETE" and the cursor
        // returns to 2, not 6.
        const int cursor = m_field->cursorPosition();
        const QString upper = text.toUpper();
        if (upper != text) {
            // Does not run this handler again: setText() emits textChanged but not textEdited.
            m_field->setText(upper);
            m_field->setCursorPosition(cursor);
        }
        follow();
    });
    // Covers text set by code too, for which textEdited is not emitted.
    connect(m_field, &QLineEdit::textChanged, this, [this] { follow(); });
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(false));
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        // Checked again at the click, so true is popped only for a matching text, whatever state
        // the button is in.
        if (!matches(m_field->text(), m_keyword))
            return;
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(true));
    });
    // Neither signal has fired yet, so the button's first state is set here: disabled, as the
    // empty field does not match a keyword.
    follow();
    m_field->setFocus();
}

void DeleteAccountDialog::follow()
{
    m_confirm->setEnabled(matches(m_field->text(), m_keyword));
}
