#include "features/subscriptions/widgets/home_subscriptions_strip.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "ui/kit/desk_label.h"
#include "ui/navigation/planning_segment_provider.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QColor kBlue{0xFF0A66C2};

QList<DetectedSubscription> needingAttention(const SubscriptionsState& state)
{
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
    QStringList parts;
    for (const DetectedSubscription& s : needingAttention(state))
        parts.append(s.key + u'|' + QString::number(int(s.status)) + u'|' + QString::number(s.daysUntil) +
                     u'|' + QString::number(s.estimate, 'g', 17) + u'|' + s.devise + u'|' +
                     s.name(QStringLiteral("fr")) + u'|' + s.name(QStringLiteral("en")) + u'|' +
                     QString::number(s.recentAmounts.size()));
    return parts;
}

// "See all": a blue link with a tap area of at least 48 × 48.
class SeeAll : public QWidget {
  public:
    SeeAll(const QString& text, std::function<void()> onTap) : m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("seeAllSubscriptions"));
        setCursor(Qt::PointingHandCursor);
        setMinimumSize(48, 48);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(new DeskLabel(text, DeskTextStyle(14, 600, DeskTextTone::accent, kBlue)));
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }

  private:
    std::function<void()> m_onTap;
};
} // namespace

HomeSubscriptionsStrip::HomeSubscriptionsStrip(bool hideAmounts, QWidget* parent)
    : QWidget(parent), m_hideAmounts(hideAmounts)
{
    setObjectName(QStringLiteral("homeSubscriptionsStrip"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    ProviderContainer& container = ProviderContainer::current();
    m_state = container.listenSelected(subscriptionsProvider, signature,
                                       [this](const QStringList&, const QStringList&) { scheduleRender(); });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    render();
}

void HomeSubscriptionsStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QPointer<HomeSubscriptionsStrip> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard)
            startDetached(ProviderContainer::current().notifier(subscriptionsProvider)->ensureLoaded());
    });
}

void HomeSubscriptionsStrip::render()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            while (QLayoutItem* child = inner->takeAt(0)) {
                if (QWidget* widget = child->widget()) {
                    widget->hide();
                    widget->setParent(nullptr);
                    widget->deleteLater();
                }
                delete child;
            }
        }
        delete item;
    }
    const QList<DetectedSubscription> shown =
        needingAttention(ProviderContainer::current().read(subscriptionsProvider));
    const QString code = appLanguageCode(ProviderContainer::current().read(localizationProvider));
    const bool french = code == u"fr";
    if (shown.isEmpty()) {
        setVisible(false);
        updateGeometry();
        return;
    }
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 0);
    header->addWidget(new DeskLabel(french ? QStringLiteral("Abonnements") : QStringLiteral("Subscriptions"),
                                    DeskTextStyle(20, 700)),
                      1);
    header->addWidget(
        new SeeAll(french ? QStringLiteral("Voir tout") : QStringLiteral("See all"), [this] { openAll(); }));
    m_layout->addLayout(header);

    auto* row = new QWidget;
    auto* cards = new QHBoxLayout(row);
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(10);
    for (const DetectedSubscription& s : shown) {
        const QString key = s.key;
        auto* card = new SubscriptionCard({.subscription = s,
                                           .languageCode = code,
                                           .onTap = [this, key] { openSubscription(key); },
                                           .width = 148,
                                           .maskAmounts = m_hideAmounts,
                                           .showBars = false});
        card->setFixedHeight(150);
        cards->addWidget(card);
    }
    cards->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("subscriptionCardsRow"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    row->setAutoFillBackground(false);
    scroll->setWidget(row);
    scroll->setFixedHeight(150 + 12);
    m_layout->addWidget(scroll);
    setVisible(true);
    updateGeometry();
}

QSize HomeSubscriptionsStrip::sizeHint() const
{
    return showsNothing() ? QSize(0, 0) : QWidget::sizeHint();
}

QSize HomeSubscriptionsStrip::minimumSizeHint() const
{
    return showsNothing() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

QStringList HomeSubscriptionsStrip::cardNames() const
{
    QStringList names;
    for (const SubscriptionCard* card : findChildren<SubscriptionCard*>())
        names.append(card->nameText());
    return names;
}

bool HomeSubscriptionsStrip::showsNothing() const
{
    return m_layout->count() == 0;
}

void HomeSubscriptionsStrip::openAll()
{
    openPlanningSection(ProviderContainer::current(), 2);
}

void HomeSubscriptionsStrip::openSubscription(const QString& key)
{
    pushSubscriptionDetailPage(key);
}
