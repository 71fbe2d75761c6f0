#pragma once
// The pickers that the entry forms open but that other screens own: the
// template library, the place picker and the list of planned operations.
// A screen may install another; the defaults are below.
#include "features/places/models/place.h"
#include "features/transactions/models/transaction_template.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <optional>

class QWidget;

namespace EntryFormHooks {
// A template of the kind ("expense" or "income"), or nothing when closed without a choice.
using TemplatePicker =
    std::function<QCoro::Task<std::optional<TransactionTemplate>>(QWidget* context, QString kind)>;
// The picker's answer: a place, or none when the user removed it.
struct PlaceSelection {
    std::optional<Place> place;
};
// Nothing when the user left without choosing.
using PlacePicker =
    std::function<QCoro::Task<std::optional<PlaceSelection>>(QWidget* context, std::optional<Place> current)>;
// The place line of a form: the place (or none), what a click on it does and
// what its clear button does. The form makes a new one whenever its place changes.
using PlaceFieldBuilder = std::function<QWidget*(std::optional<Place> place, std::function<void()> onTap,
                                                 std::function<void()> onClear)>;
// The page listing the planned one-off operations.
using PlannedOperationsPage = std::function<QWidget*()>;

// Default: the template library in picking mode.
void setTemplatePicker(TemplatePicker picker);
TemplatePicker templatePicker();
// Default: none; the place field then only shows a place a suggestion gave.
void setPlacePicker(PlacePicker picker);
PlacePicker placePicker();
// Default: none; the forms then show no place line.
void setPlaceField(PlaceFieldBuilder builder);
PlaceFieldBuilder placeField();
// Default: the recurring operations page, planned ones only.
void setPlannedOperationsPage(PlannedOperationsPage page);
PlannedOperationsPage plannedOperationsPage();
} // namespace EntryFormHooks
