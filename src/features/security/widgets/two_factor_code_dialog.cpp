/*
 * Shows a text field with cancel and confirm and hands the result to the page navigator.
 * promptForTwoFactorCode() is the way in for callers: it opens the dialog and suspends until it
 * closes. The text is passed on without any check of its form, so judging the code is up to the
 * caller.
 */
#include "features/security/widgets/two_factor_code_dialog.h"

#include "ui/kit/desk_label.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

TwoFactorCodeDialog::TwoFactorCodeDialog(const QString& title, QWidget* parent)
    : DialogPanel(16, parent), m_field(new QLineEdit),
      m_cancel(new DialogButton(DialogButton::Kind::Text, UiLanguage::text(QStringLiteral("cancel_2")))),
      m_confirm(new DialogButton(DialogButton::Kind::Filled, UiLanguage::text(QStringLiteral("confirm_2"))))
{
    setObjectName(QStringLiteral("twoFactorCodeDialog"));
    setFixedWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 16, 12);
    column->setSpacing(14);
    auto* heading = new DeskLabel(title, DeskTextStyle(17, 700));
    heading->setWrap(true);
    column->addWidget(heading);
    m_field->setObjectName(QStringLiteral("twoFactorCodeField"));
    m_field->setPlaceholderText(UiLanguage::text(QStringLiteral("authenticator_code")));
    // These are hints to input methods only; a typed lowercase letter is kept as it is.
    m_field->setInputMethodHints(Qt::ImhPreferUppercase | Qt::ImhNoPredictiveText);
    m_field->setMinimumHeight(40);
    column->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    // Shared by the button and the Enter key, so both close the same way. An empty field pops an
    // empty string, whereas cancel pops no value.
    const auto confirm = [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(m_field->text().trimmed()));
    };
    connect(m_confirm, &QAbstractButton::clicked, this, confirm);
    connect(m_field, &QLineEdit::returnPressed, this, confirm);
}

void TwoFactorCodeDialog::showEvent(QShowEvent* event)
{
    DialogPanel::showEvent(event);
    // Deferred until the show has been handled, so the user can type at once; the timer is dropped
    // if the field is destroyed first.
    QTimer::singleShot(0, m_field, [field = QPointer<QLineEdit>(m_field)] {
        if (field)
            field->setFocus();
    });
}

// The title is taken by value because the coroutine can outlive the caller's string; the builder
// holds its own copy too.
QCoro::Task<std::optional<QString>> promptForTwoFactorCode(QWidget* context, QString title)
{
    std::function<QWidget*()> builder = [title] { return new TwoFactorCodeDialog(title); };
    QCoro::Task<std::optional<QString>> showing = showAppDialog<QString>(std::move(builder), context);
    co_return co_await std::move(showing);
}
