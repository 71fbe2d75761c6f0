/*
 * Turns a page's loading, empty and failed flags into one of four bodies. Each render stores the
 * state, draws the head, calls rebuild and then adds the view for that state, which subclasses
 * supply through the virtual methods. The retry of the error view leads back to the subclass's
 * refresh.
 */
#include "ui/kit/desk_list_page.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_load_error.h"
#include "ui/kit/skeleton.h"

#include <QVBoxLayout>

// The base is initialised first and spec.name is read after it, so spec must not be moved into the
// base.
DeskListPage::DeskListPage(Spec spec, int errorPadding, QWidget* parent)
    : DeskRenderedPage(spec, parent), m_name(spec.name), m_errorPadding(errorPadding)
{
}

// Loading wins over the other flags, even with records at hand; after it, empty and failed gives
// the error, failed alone the content.
DeskListPage::Shown DeskListPage::shownFor(Status status)
{
    if (status.loading)
        return Shown::loading;
    // A failure is never shown as "nothing here"; records at hand stay shown.
    if (status.empty)
        return status.failed ? Shown::failed : Shown::empty;
    return Shown::content;
}

void DeskListPage::render()
{
    m_shown = shownFor(status());
    renderHead();
    // Kept in a named local so that it is destroyed only after the switch has added its view.
    const auto shown = rebuild();
    switch (m_shown) {
    case Shown::loading:
        bodyLayout()->addWidget(loadingView());
        break;
    case Shown::failed:
        bodyLayout()->addWidget(errorView());
        break;
    case Shown::empty:
        bodyLayout()->addWidget(emptyView());
        break;
    case Shown::content:
        renderContent();
        break;
    }
}

QWidget* DeskListPage::loadingView()
{
    auto* skeleton = new Skeleton(loadingShapes());
    skeleton->setObjectName(m_name + QStringLiteral("Loading"));
    return skeleton;
}

QWidget* DeskListPage::errorView()
{
    auto* error =
        new DeskLoadError({.message = errorMessage(),
                           .retryLabel = french() ? QStringLiteral("Réessayer") : QStringLiteral("Retry"),
                           .onRetry = [this] { refresh(); },
                           .padding = m_errorPadding});
    error->setObjectName(m_name + QStringLiteral("Error"));
    error->message()->setObjectName(m_name + QStringLiteral("ErrorText"));
    error->retryButton()->setObjectName(m_name + QStringLiteral("Retry"));
    return error;
}
