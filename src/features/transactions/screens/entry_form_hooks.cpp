/*
 * Keeps four replaceable functions for the whole process, each in a function-local static that is
 * created on first use, so no initialisation order has to be respected. The setters replace the
 * stored function and the getters return a copy, so a change reaches only later calls of a getter.
 * Two getters fall back to a built-in screen; placePicker() and placeField() can return an empty
 * function, which a caller must test before calling.
 */
#include "features/transactions/screens/entry_form_hooks.h"

#include "features/transactions/screens/recurring_transactions_screen.h"
#include "features/transactions/screens/transaction_templates_screen.h"

namespace {
EntryFormHooks::TemplatePicker& templates()
{
    static EntryFormHooks::TemplatePicker picker;
    return picker;
}
EntryFormHooks::PlacePicker& places()
{
    static EntryFormHooks::PlacePicker picker;
    return picker;
}
EntryFormHooks::PlaceFieldBuilder& placeFields()
{
    static EntryFormHooks::PlaceFieldBuilder builder;
    return builder;
}
EntryFormHooks::PlannedOperationsPage& planned()
{
    static EntryFormHooks::PlannedOperationsPage page;
    return page;
}
} // namespace

void EntryFormHooks::setTemplatePicker(TemplatePicker picker)
{
    templates() = std::move(picker);
}

EntryFormHooks::TemplatePicker EntryFormHooks::templatePicker()
{
    // Installing an empty function brings the default back.
    if (templates())
        return templates();
    return [](QWidget* context, QString kind) { return pickTransactionTemplate(context, std::move(kind)); };
}

void EntryFormHooks::setPlacePicker(PlacePicker picker)
{
    places() = std::move(picker);
}

EntryFormHooks::PlacePicker EntryFormHooks::placePicker()
{
    return places();
}

void EntryFormHooks::setPlaceField(PlaceFieldBuilder builder)
{
    placeFields() = std::move(builder);
}

EntryFormHooks::PlaceFieldBuilder EntryFormHooks::placeField()
{
    return placeFields();
}

void EntryFormHooks::setPlannedOperationsPage(PlannedOperationsPage page)
{
    planned() = std::move(page);
}

EntryFormHooks::PlannedOperationsPage EntryFormHooks::plannedOperationsPage()
{
    if (planned())
        return planned();
    // Each call makes a new screen without a parent, which the caller takes over.
    return []() -> QWidget* { return new RecurringTransactionsScreen(true); };
}
