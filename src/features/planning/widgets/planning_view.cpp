/*
 * Gives the planning views their page and their render cycle. A derived view calls setUpPage once,
 * which creates the body and starts following the language and the hide-amounts setting. Each
 * change schedules render(), and rebuildBody then has fillBody lay the content out anew.
 */
#include "features/planning/widgets/planning_view.h"

#include "core/localization/app_language.h"
#include "core/localization/localization_notifier.h"
#include "core/localization/text_tables.h"
#include "core/providers/hide_amounts_notifier.h"
#include "ui/kit/desk_body.h"
#include "ui/kit/desk_page.h"

#include <QVBoxLayout>

PlanningView::PlanningView(QWidget* parent) : QWidget(parent) {}

PlanningView::~PlanningView() = default;

void PlanningView::setUpPage(const QString& title, QList<QWidget*> actions)
{
    m_body = new DeskBody;
    m_body->setObjectName(QStringLiteral("planningBody"));
    m_page = new DeskPage({.title = title,
                           .subtitle = QString(),
                           .actions = std::move(actions),
                           .children = {m_body},
                           .maxWidth = 1180});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    // Followed here for every view, as both settings change the texts already drawn.
    follow(localizationProvider);
    follow(hideAmountsProvider);
}

// Needs the body that setUpPage creates, so it must not be called before it.
void PlanningView::rebuildBody()
{
    m_body->rebuild([this](QVBoxLayout* layout) { fillBody(layout); });
}

QString PlanningView::languageCode()
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

QString PlanningView::text(bool french, const char* key)
{
    // The key is read as Latin-1, which suits plain ASCII keys.
    return zelkText(french, QString::fromLatin1(key));
}
