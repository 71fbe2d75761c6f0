/*
 * Builds the fixed frame of a page once, in the constructor, and leaves the contents to the
 * subclass's `render`. A change of language, hidden amounts or theme touches no widget directly:
 * it only asks for a render. The render reads the current values through `text` and
 * `amountsHidden`, and between `clearBody` and `showRebuilt` it can refill the two layouts.
 */
#include "ui/kit/desk_rendered_page.h"

#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/theme/theme_follow.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

DeskRenderedPage::DeskRenderedPage(Spec spec, QWidget* parent) : QWidget(parent)
{
    setObjectName(spec.name + QStringLiteral("Screen"));
    m_body = new QWidget;
    m_body->setObjectName(spec.name + QStringLiteral("Body"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(spec.bodySpacing);
    m_page = new DeskPage({.children = {m_body}, .maxWidth = spec.maxWidth});
    if (spec.rebuiltActions) {
        m_actions = new QWidget;
        m_actionsLayout = new QHBoxLayout(m_actions);
        m_actionsLayout->setContentsMargins(0, 0, 0, 0);
        m_actionsLayout->setSpacing(8);
        m_page->addAction(m_actions);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    follow(localizationProvider);
    follow(hideAmountsProvider);
    // A render picks the theme's colours for what it builds.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, [this] { scheduleRender(); });
}

QString DeskRenderedPage::languageCode() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

bool DeskRenderedPage::amountsHidden() const
{
    return ProviderContainer::current().read(hideAmountsProvider);
}

QString DeskRenderedPage::text(const char* key) const
{
    // The table is asked only for French or not French, so every other language code gets the same
    // text.
    return zelkText(french(), QString::fromLatin1(key));
}

void DeskRenderedPage::clearBody()
{
    if (m_actionsLayout)
        clearLayout(m_actionsLayout);
    clearLayout(m_bodyLayout);
}

void DeskRenderedPage::showRebuilt()
{
    showNewChildren(m_body);
    showNewChildren(m_actions);
}

void DeskRenderedPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Hiding and showing the page again sends further show events; the flag keeps `started` to one
    // run.
    if (m_shown)
        return;
    m_shown = true;
    // With `this` as the context, Qt drops the call if the page is destroyed first.
    QTimer::singleShot(0, this, [this] { started(); });
}
