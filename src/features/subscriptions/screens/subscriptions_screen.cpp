#include "features/subscriptions/screens/subscriptions_screen.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/providers/hide_amounts_notifier.h"
#include "core/utils/app_error_mapper.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/screens/subscription_navigation.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "features/subscriptions/utils/subscription_format.h"
#include "features/subscriptions/utils/subscriptions_tutorial_keys.h"
#include "features/subscriptions/widgets/subscription_switch.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/subscriptions/widgets/track_categories_sheet.h"
#include "features/tutorial/services/tutorial_registry.h"
#include "features/tutorial/services/tutorial_service.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_page.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor kPurple{0xFF7C3AED};
const QColor kRed{0xFFEF4444};
constexpr int kCardGap = 10;

QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

void showNewChildren(QWidget* parent)
{
    if (!parent || !parent->isVisible())
        return;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isHidden() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

// Two columns of cards, each (width − 10) / 2 wide, 10 apart both ways; as
// tall as its rows, so that the page scrolls rather than squeezing them.
class CardGrid : public QWidget {
  public:
    explicit CardGrid(QList<QWidget*> cards) : m_cards(std::move(cards))
    {
        setObjectName(QStringLiteral("subscriptionCards"));
        for (QWidget* card : m_cards) {
            card->setParent(this);
            card->installEventFilter(this);
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setFixedHeight(place(400, false));
    }
    QSize sizeHint() const override { return {400, height()}; }
    QSize minimumSizeHint() const override { return {200, height()}; }

  protected:
    void resizeEvent(QResizeEvent*) override { relayout(); }
    // A card whose content settles later (fonts, polish) may need another height.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            relayout();
        return QWidget::eventFilter(watched, event);
    }

  private:
    void relayout()
    {
        const int height = place(width(), true);
        if (height != this->height())
            setFixedHeight(height);
    }
    int place(int width, bool apply) const
    {
        const int cardWidth = std::max(80, (width - kCardGap) / 2);
        int y = 0;
        for (qsizetype i = 0; i < m_cards.size(); i += 2) {
            int rowHeight = 0;
            const qsizetype end = std::min(i + 2, m_cards.size());
            for (qsizetype j = i; j < end; ++j) {
                QWidget* card = m_cards[j];
                if (apply && card->width() != cardWidth)
                    card->setFixedWidth(cardWidth);
                rowHeight = std::max(rowHeight, card->sizeHint().height());
            }
            if (apply) {
                for (qsizetype j = i; j < end; ++j)
                    m_cards[j]->setGeometry(int(j - i) * (cardWidth + kCardGap), y, cardWidth, rowHeight);
            }
            y += rowHeight + kCardGap;
        }
        return std::max(0, y - kCardGap);
    }
    QList<QWidget*> m_cards;
};

// The violet card of the summary.
class SummaryCard : public QWidget {
  public:
    SummaryCard() { setObjectName(QStringLiteral("subscriptionsSummary")); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, QColor(0xFF7C3AED));
        gradient.setColorAt(1, QColor(0xFF4C1D95));
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 22, 22);
        painter.fillPath(path, gradient);
    }
};

// A rounded panel behind a row.
class Panel : public QWidget {
  public:
    explicit Panel(const QString& name) { setObjectName(name); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        painter.fillPath(path, dark ? QColor(0xFF1C1C1E) : QColor(Qt::white));
        painter.setPen(dark ? QPen(QColor(255, 255, 255, 22), 0.5) : QPen(QColor(0, 0, 0, 16), 1));
        painter.drawPath(path);
    }
};

// The round dot before a section title.
class Dot : public QWidget {
  public:
    explicit Dot(QColor color) : m_color(color) { setFixedSize(10, 10); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(1, 1, 8, 8));
    }

  private:
    QColor m_color;
};

DeskLabel* whitePill(const QString& text, const QString& name)
{
    auto* label = new DeskLabel(text, DeskTextStyle(12.5, 700, DeskTextTone::text, Qt::white));
    label->setObjectName(name);
    label->setContentsMargins(10, 4, 10, 4);
    label->setStyleSheet(QStringLiteral("background: rgba(255,255,255,0.18); border-radius: 12px;"));
    return label;
}

struct SectionText {
    SubscriptionStatus status;
    const char* titleFr;
    const char* titleEn;
    const char* hintFr;
    const char* hintEn;
};

const SectionText kSections[] = {
    {SubscriptionStatus::dueToday, "Aujourd'hui", "Today", nullptr, nullptr},
    {SubscriptionStatus::late, "En retard", "Late",
     "Échéance passée sans paiement enregistré. Déjà payé ? Ouvrez-le et touchez « J'ai payé ».",
     "Due date passed with no payment recorded. Already paid? Open it and tap “I paid”."},
    {SubscriptionStatus::upcoming, "À venir · 30 jours", "Upcoming · 30 days", nullptr, nullptr},
    {SubscriptionStatus::active, "Actifs", "Active", "Prochaine échéance dans plus de 30 jours.",
     "Next due date in more than 30 days."},
    {SubscriptionStatus::inactive, "Inactifs (anciens)", "Inactive (past)",
     "Plus de paiement depuis longtemps : sans doute résiliés.",
     "No payment for a long time: probably cancelled."},
};

QCoro::Task<void> runRefresh(bool force)
{
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->refresh(force);
}

QCoro::Task<void> runSetReminders(bool enabled)
{
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->setRemindersEnabled(enabled);
}
} // namespace

SubscriptionsScreen::SubscriptionsScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("subscriptionsScreen"));
    auto* refreshButton = new DeskIconButton(QStringLiteral("refresh"), QString(), [this] { refresh(); });
    refreshButton->setObjectName(QStringLiteral("refreshSubscriptions"));
    auto* tune = new DeskIconButton(QStringLiteral("tune"), QString(), [this] { openTrackCategories(); });
    tune->setObjectName(QStringLiteral("trackedCategoriesButton"));
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("subscriptionsBody"));
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(14);
    m_page = new DeskPage({.actions = {refreshButton, tune}, .children = {m_body}, .maxWidth = 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);

    ProviderContainer& container = ProviderContainer::current();
    m_state =
        container.listen(subscriptionsProvider,
                         [this](const SubscriptionsState&, const SubscriptionsState&) { scheduleRender(); });
    m_language =
        container.listen(localizationProvider, [this](AppLanguage, AppLanguage) { scheduleRender(); });
    m_hideAmounts = container.listen(hideAmountsProvider, [this](bool, bool) { scheduleRender(); });
    render();
}

SubscriptionsScreen::~SubscriptionsScreen()
{
    SubscriptionsTutorialKeys::listOwner.release(this);
}

QString SubscriptionsScreen::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

void SubscriptionsScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_ownsKeys = SubscriptionsTutorialKeys::listOwner.claim(this);
    if (m_ownsKeys)
        scheduleRender();
    QPointer<SubscriptionsScreen> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (!guard)
            return;
        startDetached(runRefresh(false));
        if (!guard->m_ownsKeys)
            return;
        if (const std::optional<TutorialTour> tour = tutorialTourById(QStringLiteral("subscriptions")))
            startDetached(TutorialService::instance().maybeShow(guard, *tour));
    });
}

void SubscriptionsScreen::refresh()
{
    startDetached(runRefresh(true));
}

void SubscriptionsScreen::openTrackCategories()
{
    startDetached(TrackCategoriesSheet::show(this));
}

void SubscriptionsScreen::openDetail(const QString& key)
{
    pushSubscriptionDetailPage(key);
}

void SubscriptionsScreen::recordPayment()
{
    pushSubscriptionLocation(QStringLiteral("/add-expense"));
}

void SubscriptionsScreen::setRemindersEnabled(bool enabled)
{
    startDetached(runSetReminders(enabled));
}

void SubscriptionsScreen::render()
{
    const SubscriptionsState state = ProviderContainer::current().read(subscriptionsProvider);
    const QString code = language();
    const bool french = code == u"fr";
    m_page->setTitle(pick(french, "Mes abonnements", "My subscriptions"));
    if (auto* tune = m_page->findChild<DeskIconButton*>(QStringLiteral("trackedCategoriesButton")))
        tune->setToolTip(pick(french, "Catégories suivies", "Tracked categories"));
    clearLayout(m_bodyLayout);
    const auto shown = qScopeGuard([this] { showNewChildren(m_body); });

    const bool empty = state.subscriptions.isEmpty();
    if (!state.hasLoaded || (empty && state.isRefreshing && !state.hasFullHistory)) {
        m_bodyLayout->addWidget(loadingView());
        return;
    }
    if (empty) {
        m_bodyLayout->addWidget(state.error ? errorView(state) : emptyView());
        return;
    }

    QWidget* header = summaryHeader(state);
    if (m_ownsKeys)
        header->setObjectName(SubscriptionsTutorialKeys::header);
    m_bodyLayout->addWidget(header);
    m_bodyLayout->addWidget(remindersRow(state));

    const bool masked = ProviderContainer::current().read(hideAmountsProvider);
    auto* sections = new QWidget;
    sections->setObjectName(m_ownsKeys ? SubscriptionsTutorialKeys::sections
                                       : QStringLiteral("subscriptionSections"));
    auto* sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->setContentsMargins(0, 0, 0, 0);
    sectionsLayout->setSpacing(18);
    const QString firstKey = state.subscriptions.constFirst().key;
    for (const SectionText& text : kSections) {
        QList<QWidget*> cards;
        for (const DetectedSubscription& subscription : state.subscriptions) {
            if (subscription.status != text.status)
                continue;
            const QString key = subscription.key;
            auto* card = new SubscriptionCard({.subscription = subscription,
                                               .languageCode = code,
                                               .onTap = [this, key] { openDetail(key); },
                                               .width = 200,
                                               .maskAmounts = masked,
                                               .showBars = true});
            if (m_ownsKeys && key == firstKey)
                card->setObjectName(SubscriptionsTutorialKeys::card);
            cards.append(card);
        }
        if (cards.isEmpty())
            continue;
        auto* section = new QWidget;
        section->setObjectName(QStringLiteral("subscriptionSection"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        head->setSpacing(8);
        head->addWidget(new Dot(subscriptionStatusColor(text.status)));
        auto* title = new DeskLabel(pick(french, text.titleFr, text.titleEn), DeskTextStyle(16, 700));
        title->setObjectName(QStringLiteral("sectionTitle"));
        head->addWidget(title, 1);
        auto* count =
            new DeskLabel(QString::number(cards.size()), DeskTextStyle(13.5, 600, DeskTextTone::muted));
        count->setObjectName(QStringLiteral("sectionCount"));
        head->addWidget(count);
        column->addLayout(head);
        if (text.hintFr) {
            auto* hint = new DeskLabel(pick(french, text.hintFr, text.hintEn),
                                       DeskTextStyle(12.5, 400, DeskTextTone::muted));
            hint->setObjectName(QStringLiteral("sectionHint"));
            column->addWidget(hint);
        }
        column->addWidget(new CardGrid(cards));
        sectionsLayout->addWidget(section);
    }
    m_bodyLayout->addWidget(sections);

    auto* more =
        new DeskButton({.label = pick(french, "Suivre une autre catégorie", "Track another category"),
                        .icon = QStringLiteral("add"),
                        .onPressed = [this] { openTrackCategories(); }});
    more->setObjectName(QStringLiteral("trackAnotherCategory"));
    m_bodyLayout->addWidget(more, 0, Qt::AlignHCenter);
}

QWidget* SubscriptionsScreen::summaryHeader(const SubscriptionsState& state)
{
    const bool french = language() == u"fr";
    const bool hidden = ProviderContainer::current().read(hideAmountsProvider);
    const QList<CurrencyTotal> totals = monthlyTotals(state.subscriptions);
    const bool hasMga = std::any_of(totals.begin(), totals.end(),
                                    [](const CurrencyTotal& t) { return t.currency == u"MGA"; });
    const QString main = hasMga || totals.isEmpty() ? QStringLiteral("MGA") : totals.first().currency;
    double mainAmount = 0;
    for (const CurrencyTotal& total : totals) {
        if (total.currency == main)
            mainAmount = total.amount;
    }
    const auto money = [hidden](const QString& currency, double amount) {
        return hidden ? kAmountMask : formatSubscriptionAmount(currency, amount);
    };
    const QColor white(Qt::white);
    QColor soft = white;
    soft.setAlphaF(0.85);

    auto* card = new SummaryCard;
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(6);
    layout->addWidget(new DeskLabel(pick(french, "Estimation mensuelle", "Monthly estimate"),
                                    DeskTextStyle(13, 600, DeskTextTone::text, soft)));
    auto* mainLine = new QHBoxLayout;
    mainLine->setSpacing(0);
    auto* amount = new DeskLabel(QStringLiteral("≈ ") + money(main, mainAmount),
                                 DeskTextStyle(30, 800, DeskTextTone::text, white));
    amount->setObjectName(QStringLiteral("summaryAmount"));
    mainLine->addWidget(amount, 0, Qt::AlignBottom);
    auto* per = new DeskLabel(pick(french, "  / mois", "  / month"),
                              DeskTextStyle(15, 500, DeskTextTone::text, soft));
    per->setObjectName(QStringLiteral("summaryPer"));
    mainLine->addWidget(per, 0, Qt::AlignBottom);
    mainLine->addStretch(1);
    layout->addLayout(mainLine);
    for (const CurrencyTotal& total : totals) {
        if (total.currency == main)
            continue;
        auto* other = new DeskLabel(QStringLiteral("+ ") + money(total.currency, total.amount),
                                    DeskTextStyle(14, 600, DeskTextTone::text, soft));
        other->setObjectName(QStringLiteral("summaryOtherCurrency"));
        layout->addWidget(other);
    }

    const QList<DetectedSubscription> current = state.current();
    const qsizetype n = current.size();
    QString count = QString::number(n);
    if (french)
        count += n >= 2 ? QStringLiteral(" actifs") : QStringLiteral(" actif");
    else
        count += QStringLiteral(" active");
    auto* chips = new QHBoxLayout;
    chips->setSpacing(8);
    chips->addWidget(whitePill(count, QStringLiteral("summaryCount")));
    bool soon = false;
    double soonSum = 0;
    for (const DetectedSubscription& s : current) {
        if (s.status != SubscriptionStatus::dueToday && s.status != SubscriptionStatus::upcoming)
            continue;
        soon = true;
        if (s.devise == main)
            soonSum += s.estimate;
    }
    if (soon)
        chips->addWidget(whitePill(money(main, soonSum) + pick(french, " sur 30 j", " in 30 d"),
                                   QStringLiteral("summarySoon")));
    chips->addStretch(1);
    layout->addSpacing(4);
    layout->addLayout(chips);
    return card;
}

QWidget* SubscriptionsScreen::remindersRow(const SubscriptionsState& state)
{
    const bool french = language() == u"fr";
    auto* panel = new Panel(QStringLiteral("remindersRow"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("notifications"), 20, DeskTextTone::muted, 24));
    row->addWidget(
        new DeskLabel(pick(french, "Rappel le matin de l'échéance", "Reminder on the morning it's due"),
                      DeskTextStyle(14, 500)),
        1);
    auto* toggle = new SubscriptionSwitch(state.settings.remindersEnabled);
    toggle->setObjectName(QStringLiteral("remindersSwitch"));
    connect(toggle, &QAbstractButton::clicked, this, [this](bool on) { setRemindersEnabled(on); });
    row->addWidget(toggle);
    return panel;
}

QWidget* SubscriptionsScreen::loadingView()
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new SkeletonBox(std::nullopt, 132, 22));
    column->addWidget(new SkeletonBox(std::nullopt, 44, 16));
    column->addWidget(new SkeletonLine(120, 14));
    column->addWidget(new CardGrid({new SubscriptionCardSkeleton(200), new SubscriptionCardSkeleton(200),
                                    new SubscriptionCardSkeleton(200), new SubscriptionCardSkeleton(200)}));
    auto* skeleton = new Skeleton(inner);
    skeleton->setObjectName(QStringLiteral("subscriptionsLoading"));
    return skeleton;
}

QWidget* SubscriptionsScreen::errorView(const SubscriptionsState& state)
{
    const QString code = language();
    const bool french = code == u"fr";
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subscriptionsError"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 48, 0, 48);
    layout->setSpacing(12);
    auto* icon = new DeskGlyph(QStringLiteral("cloud_off"), 40, DeskTextTone::danger, 48);
    icon->setColor(kRed);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* message = new DeskLabel(
        AppErrorMapper::toUserMessage(state.error, code,
                                      {.en = QStringLiteral("Unable to load your expenses."),
                                       .fr = QStringLiteral("Impossible de charger vos dépenses.")}),
        DeskTextStyle(14, 500));
    message->setObjectName(QStringLiteral("subscriptionsErrorText"));
    message->setWrap(true);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(message);
    auto* retry = new DeskButton({.label = pick(french, "Réessayer", "Retry"),
                                  .icon = QStringLiteral("refresh"),
                                  .onPressed = [this] { refresh(); }});
    retry->setObjectName(QStringLiteral("subscriptionsRetry"));
    layout->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

namespace {
class Badge : public QWidget {
  public:
    Badge() { setFixedSize(72, 72); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = kPurple;
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), QStringLiteral("subscriptions"), kPurple, 34);
    }
};
} // namespace

QWidget* SubscriptionsScreen::emptyView()
{
    const bool french = language() == u"fr";
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("subscriptionsEmpty"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 40, 24, 40);
    layout->setSpacing(12);
    layout->addWidget(new Badge, 0, Qt::AlignHCenter);
    auto* title = new DeskLabel(pick(french, "Aucun abonnement suivi", "No subscription tracked yet"),
                                DeskTextStyle(20, 800));
    title->setObjectName(QStringLiteral("emptyTitle"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(title);
    auto* text = new DeskLabel(
        pick(french,
             "Enregistrez le paiement de Spotify, Netflix ou de votre serveur comme une dépense, dans une "
             "catégorie "
             "« Abonnement… » : Zelk prévoit ensuite les prochaines échéances et leur montant en MGA.",
             "Record your Spotify, Netflix or server payment as an expense, in a “… Subscription” category: "
             "Zelk "
             "then predicts the next due dates and their amount in MGA."),
        DeskTextStyle(14, 400, DeskTextTone::muted, {}, 0, 1.4));
    text->setWrap(true);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(text);
    auto* record = new DeskButton({.label = pick(french, "Enregistrer un paiement", "Record a payment"),
                                   .icon = QStringLiteral("add"),
                                   .onPressed = [this] { recordPayment(); },
                                   .primary = true});
    record->setObjectName(QStringLiteral("recordPaymentButton"));
    layout->addWidget(record, 0, Qt::AlignHCenter);
    auto* track =
        new DeskButton({.label = pick(french, "Suivre une autre catégorie", "Track another category"),
                        .onPressed = [this] { openTrackCategories(); }});
    track->setObjectName(QStringLiteral("trackAnotherCategory"));
    layout->addWidget(track, 0, Qt::AlignHCenter);
    return box;
}
