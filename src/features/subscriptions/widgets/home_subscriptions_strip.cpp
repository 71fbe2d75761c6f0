/*
 * Shows the subscriptions that are due today or late as a row of cards on home. The subscriptions
 * provider holds the data: load() only asks for it, and the strip redraws when the listeners set
 * up in the constructor report a change. signature() reduces the state to the strings that matter
 * here, and content() reads the provider afresh to build new cards. Both go through
 * needingAttention(), so the change test and the cards use the same selection.
 */
#include "features/subscriptions/widgets/home_subscriptions_strip.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "ui/navigation/planning_segment_provider.h"

namespace {
QList<DetectedSubscription> needingAttention(const SubscriptionsState& state)
{
    // Keeps the order of the state's current list, which becomes the order of the cards.
    QList<DetectedSubscription> shown;
    for (const DetectedSubscription& s : state.current()) {
        if (s.status == SubscriptionStatus::dueToday || s.status == SubscriptionStatus::late)
            shown.append(s);
    }
    return shown;
}

// What decides the strip's content: the keys, statuses and amounts shown.
QStringList signature(const SubscriptionsState& state)
{
    // One string per card, in card order, so a reordering counts as a change too. Seventeen
    // significant digits tell any two different estimates apart, where the default six would merge
    // 15000.01 and 15000.02. Both names are included because the selector does not know the
    // language on screen.
    QStringList parts;
    for (const DetectedSubscription& s : needingAttention(state))
        parts.append(s.key + u'|' + QString::number(int(s.status)) + u'|' + QString::number(s.daysUntil) +
                     u'|' + QString::number(s.estimate, 'g', 17) + u'|' + s.devise + u'|' +
                     s.name(QStringLiteral("fr")) + u'|' + s.name(QStringLiteral("en")) + u'|' +
                     QString::number(s.recentAmounts.size()));
    return parts;
}
} // namespace

HomeSubscriptionsStrip::HomeSubscriptionsStrip(bool hideAmounts, QWidget* parent)
    : HomeStrip(parent), m_hideAmounts(hideAmounts)
{
    setObjectName(QStringLiteral("homeSubscriptionsStrip"));
    ProviderContainer& container = ProviderContainer::current();
    // Compares signatures rather than whole states, so a change to a subscription that needs no
    // attention does not redraw the strip.
    m_state = container.listenSelected(subscriptionsProvider, signature,
                                       [this](const QStringList&, const QStringList&) { scheduleRebuild(); });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRebuild(); });
    // Draws from whatever the provider holds already; later changes go through scheduleRebuild().
    rebuild();
}

void HomeSubscriptionsStrip::startLoading()
{
    // Nothing waits for the result here: it reaches a strip through its provider listener.
    startDetached(ProviderContainer::current().notifier(subscriptionsProvider)->ensureLoaded());
}

void HomeSubscriptionsStrip::load()
{
    startLoading();
}

QWidget* HomeSubscriptionsStrip::content()
{
    const QList<DetectedSubscription> shown =
        needingAttention(ProviderContainer::current().read(subscriptionsProvider));
    if (shown.isEmpty())
        return nullptr;
    const QString code = appLanguageCode(ProviderContainer::current().read(localizationProvider));
    const bool french = code == u"fr";
    QList<QWidget*> cards;
    for (const DetectedSubscription& s : shown) {
        // Copied for the tap callback, which outlives both `s` and the local list it refers to.
        const QString key = s.key;
        auto* card = new SubscriptionCard({.subscription = s,
                                           .languageCode = code,
                                           .onTap = [this, key] { openSubscription(key); },
                                           .width = 148,
                                           .maskAmounts = m_hideAmounts,
                                           .showBars = false});
        // Must match the cardHeight given to the row below.
        card->setFixedHeight(150);
        cards.append(card);
    }
    return cardRow({.title = french ? QStringLiteral("Abonnements") : QStringLiteral("Subscriptions"),
                    .seeAll = french ? QStringLiteral("Voir tout") : QStringLiteral("See all"),
                    .seeAllName = QStringLiteral("seeAllSubscriptions"),
                    .onSeeAll = [this] { openAll(); },
                    .rowName = QStringLiteral("subscriptionCardsRow"),
                    .cards = cards,
                    .cardHeight = 150});
}

QStringList HomeSubscriptionsStrip::cardNames() const
{
    QStringList names;
    // The search is recursive, so it finds cards nested inside the row's own containers.
    for (const SubscriptionCard* card : findChildren<SubscriptionCard*>())
        names.append(card->nameText());
    return names;
}

void HomeSubscriptionsStrip::openAll()
{
    openPlanningSection(ProviderContainer::current(), 2);
}

void HomeSubscriptionsStrip::openSubscription(const QString& key)
{
    pushSubscriptionDetailPage(key);
}
