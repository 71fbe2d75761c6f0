#pragma once
// The frame of the subscription sheets, with the subtitle across the sheet,
// and the one way these sheets are opened.
#include "ui/kit/desk_sheet_frame.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <functional>
#include <optional>

// Fills `sheet` with the frame of `spec`.
void frameSubscriptionSheet(QWidget* sheet, DeskSheetFrame::Spec spec);

// Opens a subscription sheet over `context`'s window; completes with the
// value it was closed with, or nothing.
QCoro::Task<std::optional<QVariant>> showSubscriptionSheet(std::function<QWidget*()> builder,
                                                           QWidget* context);
