/*
 * Decides whether a navigation may go ahead. It looks for unsaved input in the router's pages and
 * in the window's modal layers, and opens a confirm dialog only when it finds some. A flag shared
 * by the whole process is set while that dialog is awaited, so a second request gets false instead
 * of a second dialog.
 */
#include "ui/navigation/leave_question.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "ui/kit/unsaved_input.h"
#include "ui/navigation/router_provider.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/dialog_button.h"
#include "ui/widgets/dialog_layer.h"

#include <QPointer>

namespace {
bool g_shown = false;

// Clears the flag on every way out of the question.
struct ShownFlag {
    ShownFlag() { g_shown = true; }
    ~ShownFlag() { g_shown = false; }
};

QCoro::Task<bool> ask(QWidget* context)
{
    const bool french = ProviderContainer::current().read(localizationProvider) == AppLanguage::french;
    const ConfirmDialog::Spec question{.title = zelkText(french, QStringLiteral("leave_without_saving")),
                                       .message =
                                           zelkText(french, QStringLiteral("leave_without_saving_message")),
                                       .cancel = zelkText(french, QStringLiteral("keep_editing")),
                                       .confirm = zelkText(french, QStringLiteral("leave_form"))};
    std::function<QWidget*()> builder = [question] {
        auto* dialog = new ConfirmDialog(question);
        dialog->setObjectName(QStringLiteral("leaveQuestion"));
        // Keeping the input is the default: Enter presses it, as Escape dismisses to it.
        dialog->cancelButton()->setFocus();
        return dialog;
    };
    QCoro::Task<std::optional<bool>> answer = showAppDialog<bool>(std::move(builder), context);
    // A dialog dismissed without a choice gives no value, which counts as staying.
    co_return (co_await std::move(answer)).value_or(false);
}
} // namespace

bool LeaveQuestion::inputHeld(const QWidget* context)
{
    if (const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider)) {
        // Pages under the top one count too, since a navigation may discard the whole stack.
        for (const Router::Page& page : router->pages())
            if (UnsavedInput::heldIn(page.widget))
                return true;
    }
    if (!context)
        return false;
    const QList<ModalLayer*> layers = context->window()->findChildren<ModalLayer*>();
    return std::any_of(layers.cbegin(), layers.cend(), [](const ModalLayer* layer) {
        // A closing layer is still a child of the window, but its input no longer counts.
        return !layer->isClosing() && UnsavedInput::heldIn(layer);
    });
}

bool LeaveQuestion::isShown()
{
    return g_shown;
}

QCoro::Task<bool> LeaveQuestion::mayLeave(QWidget* context)
{
    if (g_shown)
        co_return false;
    if (!inputHeld(context))
        co_return true;
    // Taken before the wait, because the context or its window may be destroyed while the question
    // is open.
    const QPointer<QWidget> window = context->window();
    bool leave = false;
    {
        // The inner block clears the flag as soon as the answer is in, before the layers are
        // closed.
        const ShownFlag shown;
        leave = co_await ask(context);
    }
    if (leave && window)
        ModalLayer::closeAllIn(window);
    co_return leave;
}
