/*
 * Shows a confirm dialog over the given widget and suspends the caller until it is answered or
 * dismissed, then reduces the outcome to one bool.
 */
#include "app/desktop/leave_question.h"

#include "core/localization/text_tables.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"

QCoro::Task<bool> askLeaveWithoutSaving(QWidget* context, bool french)
{
    const ConfirmDialog::Spec question{.title = zelkText(french, QStringLiteral("leave_without_saving")),
                                       .message =
                                           zelkText(french, QStringLiteral("leave_without_saving_message")),
                                       .cancel = zelkText(french, QStringLiteral("keep_editing")),
                                       .confirm = zelkText(french, QStringLiteral("leave_form"))};
    // The texts are captured by value, so the builder carries its own copy into showAppDialog().
    std::function<QWidget*()> builder = [question] {
        auto* dialog = new ConfirmDialog(question);
        dialog->setObjectName(QStringLiteral("leaveQuestion"));
        // Keeping the input is the default: Enter presses it, as Escape dismisses to it.
        dialog->cancelButton()->setFocus();
        return dialog;
    };
    QCoro::Task<std::optional<bool>> answer = showAppDialog<bool>(std::move(builder), context);
    // A dialog closed without an answer gives an empty optional, which counts as staying on the
    // page.
    co_return (co_await std::move(answer)).value_or(false);
}
