/*
 * Chooses a presentation from a route's name and two flags, then wraps the page to match.
 * presentationFor makes the choice without touching a widget, and present carries it out, so the
 * two can be used apart.
 */
#include "app/desktop/desktop_page_transitions.h"

#include "app/desktop/desktop_sheet.h"
#include "ui/kit/desktop_backdrop.h"

#include <QStackedLayout>
#include <QStringList>

namespace {
// A full-window page over the window backdrop.
QWidget* fullPage(QWidget* page, QWidget* parent)
{
    // Adding the page to the layout makes it a child of the host, so deleting the host deletes the
    // page.
    auto* host = new DesktopBackdrop(parent);
    host->setObjectName(QStringLiteral("desktopFullPage"));
    auto* stack = new QStackedLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(page);
    return host;
}
} // namespace

bool DesktopPageTransitions::isFullPageName(const QString& routeName)
{
    static const QStringList names{QStringLiteral("transactions"), QStringLiteral("analytics"),
                                   QStringLiteral("add-expense"),  QStringLiteral("add-income"),
                                   QStringLiteral("add-transfer"), QStringLiteral("wallets"),
                                   QStringLiteral("setup"),        QStringLiteral("settings-page")};
    return names.contains(routeName);
}

int DesktopPageTransitions::panelWidthFor(const QString& routeName)
{
    return routeName == QStringLiteral("search") ? 900 : 760;
}

DesktopPageTransitions::Presentation DesktopPageTransitions::presentationFor(const QString& routeName,
                                                                             bool isEntry, bool isNative)
{
    // Tested first, so the entry layout wins over the other rules: "wallets" is plain there and
    // full-window elsewhere.
    if (routeName == QStringLiteral("home") || isEntry)
        return {Kind::Plain, 0};
    if (isFullPageName(routeName) || isNative)
        return {Kind::FullPage, 0};
    return {Kind::SidePanel, panelWidthFor(routeName)};
}

bool DesktopPageTransitions::isNative(const QWidget* page)
{
    // The marker is not a QObject, so qobject_cast cannot find it. A null page gives false.
    return dynamic_cast<const DesktopNativePage*>(page) != nullptr;
}

QWidget* DesktopPageTransitions::present(QWidget* page, const Presentation& presentation, QWidget* parent)
{
    switch (presentation.kind) {
    case Kind::Plain:
        return page;
    case Kind::FullPage:
        return fullPage(page, parent);
    case Kind::SidePanel:
        return new DesktopSheet(presentation.panelWidth, page, true, parent);
    }
    return page;
}
