#include "ui/widgets/confirm_dialog.h"

#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const Spec& spec, QWidget* parent)
    : DialogPanel(16, parent), m_title(new DeskLabel(spec.title, DeskTextStyle(17, 700))),
      m_message(new DeskLabel(spec.message, DeskTextStyle(14, 400, DeskTextTone::muted))),
      m_cancel(new DialogButton(DialogButton::Kind::Text, spec.cancel)),
      m_confirm(new DialogButton(DialogButton::Kind::Text, spec.confirm))
{
    setObjectName(QStringLiteral("confirmDialog"));
    setFixedWidth(340);
    m_title->setWrap(true);
    m_message->setWrap(true);
    m_confirm->setLabelColor(spec.confirmColor);
    DeskKeyboard::markMainAction(m_confirm);
    DeskKeyboard::markDestructive(m_confirm);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 16, 12);
    column->setSpacing(10);
    column->addWidget(m_title);
    column->addWidget(m_message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addSpacing(6);
    column->addLayout(buttons);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(false));
    });
    connect(m_confirm, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop(QVariant::fromValue(true));
    });
}

namespace {
QCoro::Task<bool> yesOnly(QCoro::Task<std::optional<bool>> answer)
{
    co_return (co_await std::move(answer)).value_or(false);
}
} // namespace

// Not a coroutine itself: a braced Spec handed straight to a coroutine's
// parameter is destroyed twice by the compiler this project builds with.
QCoro::Task<bool> showConfirmDialog(QWidget* context, const ConfirmDialog::Spec& spec)
{
    // Named values only: a temporary handed to a coroutine's parameter is
    // destroyed twice by the compiler this project builds with.
    std::function<QWidget*()> builder = [spec] { return new ConfirmDialog(spec); };
    QCoro::Task<std::optional<bool>> answer = showAppDialog<bool>(std::move(builder), context);
    return yesOnly(std::move(answer));
}
