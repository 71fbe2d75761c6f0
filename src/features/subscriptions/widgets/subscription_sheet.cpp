/*
 * Lays one frame edge to edge in a sheet widget, and opens such sheets through the shared sheet
 * call at a width of at most 520.
 */
#include "features/subscriptions/widgets/subscription_sheet.h"

#include "ui/widgets/zelk_sheet.h"

#include <QVBoxLayout>

void frameSubscriptionSheet(QWidget* sheet, DeskSheetFrame::Spec spec)
{
    // Set after the caller has filled the spec, so any place it chose for the subtitle is
    // overwritten.
    spec.subtitlePlace = DeskSheetFrame::Subtitle::acrossSheet;
    auto* frame = new DeskSheetFrame(std::move(spec));
    frame->setObjectName(QStringLiteral("subscriptionSheetFrame"));
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
}

QCoro::Task<std::optional<QVariant>> showSubscriptionSheet(std::function<QWidget*()> builder,
                                                           QWidget* context)
{
    const ZelkSheetConstraints constraints{.maxWidth = 520};
    std::optional<QVariant> result =
        co_await showZelkSheet<QVariant>(std::move(builder), context, constraints);
    co_return result;
}
