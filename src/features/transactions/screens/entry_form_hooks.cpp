#include "features/transactions/screens/entry_form_hooks.h"

#include "app/router/placeholder_page.h"
#include "features/transactions/screens/entry_template_picker.h"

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
    if (templates())
        return templates();
    return [](QWidget* context, QString kind) { return EntryTemplatePicker::pick(context, std::move(kind)); };
}

void EntryFormHooks::setPlacePicker(PlacePicker picker)
{
    places() = std::move(picker);
}

EntryFormHooks::PlacePicker EntryFormHooks::placePicker()
{
    return places();
}

void EntryFormHooks::setPlannedOperationsPage(PlannedOperationsPage page)
{
    planned() = std::move(page);
}

EntryFormHooks::PlannedOperationsPage EntryFormHooks::plannedOperationsPage()
{
    if (planned())
        return planned();
    return [] {
        return new PlaceholderPage(QStringLiteral("RecurringTransactionsScreen"),
                                   QStringLiteral("planned-operations"),
                                   {QStringLiteral("plannedOnly=true")});
    };
}
