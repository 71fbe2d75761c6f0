/*
 * Shows the expense categories as a searchable list of rows with switches that decide which ones
 * are tracked as subscriptions. The constructor builds the fixed parts, then render() rebuilds the
 * list from the categories, the tracking settings and the search text, and runs again when any of
 * these reports a change. A toggle is not stored in the sheet: it goes to the subscriptions
 * notifier, and the changed settings come back through a listener. The query methods at the end
 * read the widgets that render() created, finding them by object name, so those names must match
 * on both sides.
 */
#include "features/subscriptions/widgets/track_categories_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "features/subscriptions/providers/subscriptions_providers.h"
#include "features/subscriptions/utils/subscription_detection.h"
#include "features/subscriptions/widgets/subscription_sheet.h"
#include "features/subscriptions/widgets/subscription_widgets.h"
#include "features/transactions/providers/transaction_category_providers.h"
#include "features/transactions/utils/category_visuals.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/layout_rebuild.h"
#include "ui/kit/plain_scroll_area.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/category_icon.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The literals hold accented letters as UTF-8, hence fromUtf8 rather than a Latin-1 conversion.
QString pick(bool french, const char* fr, const char* en)
{
    return QString::fromUtf8(french ? fr : en);
}

// One category with its switch; a click anywhere on the row flips it.
class CategoryToggleRow : public QWidget {
  public:
    CategoryToggleRow(const TransactionCategory& category, const QString& language, bool autoDetected,
                      bool tracked, std::function<void(bool)> onChanged)
        : m_name(category.getName(language)), m_onChanged(std::move(onChanged))
    {
        setObjectName(QStringLiteral("categoryToggleRow"));
        setCursor(Qt::PointingHandCursor);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        row->addWidget(new CategoryIcon({.visual = categoryVisualFor(category), .size = 36}));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new DeskLabel(m_name, DeskTextStyle(14.5, 600));
        name->setObjectName(QStringLiteral("categoryName"));
        texts->addWidget(name);
        if (autoDetected) {
            auto* hint =
                new DeskLabel(pick(language == u"fr", "Reconnue automatiquement", "Detected automatically"),
                              DeskTextStyle(12, 400, DeskTextTone::muted));
            hint->setObjectName(QStringLiteral("autoDetectedHint"));
            texts->addWidget(hint);
        }
        row->addLayout(texts, 1);
        m_switch = new DeskSwitch(tracked, subscriptionSwitchLook());
        m_switch->setObjectName(QStringLiteral("subscriptionSwitch"));
        // A click on the switch itself moves the knob at once, before the change is passed on, so
        // it does not wait for the stored settings.
        connect(m_switch, &DeskSwitch::changeRequested, this, [this](bool on) {
            m_switch->setOn(on);
            m_onChanged(on);
        });
        row->addWidget(m_switch);
    }
    QString name() const { return m_name; }
    bool isOn() const { return m_switch->isOn(); }
    // Only reports the wanted state and leaves the switch as it is; the new position shows once
    // the changed settings make render() build new rows.
    void flip() { m_onChanged(!m_switch->isOn()); }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the row cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            flip();
    }

  private:
    QString m_name;
    DeskSwitch* m_switch;
    std::function<void(bool)> m_onChanged;
};

// The rounded panel behind the rows, with dividers after the icon column.
class RowsPanel : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 16, 16);
        painter.fillPath(path, dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 8));
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 16), 0.5));
        // Rows are recognised by object name. They are direct children of the panel, so their
        // geometry is already in the panel's coordinates.
        const QList<QWidget*> rows = findChildren<QWidget*>(QStringLiteral("categoryToggleRow"));
        // The lines start at 60, where the texts begin: 12 of row margin, 36 of icon and 12 of
        // spacing. These follow the numbers in CategoryToggleRow.
        for (const QWidget* row : rows) {
            if (row->geometry().bottom() + 1 < height())
                painter.drawLine(QPointF(60, row->geometry().bottom() + 0.5),
                                 QPointF(width(), row->geometry().bottom() + 0.5));
        }
    }
};

// A free coroutine with its arguments by value: it refers to neither the row nor the sheet, so it
// can finish after both are gone.
QCoro::Task<void> setTracked(qint64 id, bool autoDetected, bool tracked)
{
    // The local shared pointer lives in the coroutine's frame and keeps the notifier alive across
    // the await.
    const std::shared_ptr<SubscriptionsNotifier> notifier =
        ProviderContainer::current().notifier(subscriptionsProvider);
    co_await notifier->setCategoryTracked(id, autoDetected, tracked);
}
} // namespace

TrackCategoriesSheet::TrackCategoriesSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("trackCategoriesSheet"));
    const bool french = language() == u"fr";
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("categorySearch"));
    m_search->setPlaceholderText(pick(french, "Rechercher une catégorie", "Search a category"));
    m_search->setClearButtonEnabled(true);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background: rgba(127,127,127,0.12); border: none; "
                                           "border-radius: 12px; padding: 9px 12px;}"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Brought to the same normalised form as the names in render(), so that the two can be
        // compared; spaces around the text are dropped first.
        m_query = normalizeText(text.trimmed());
        render();
    });
    column->addWidget(m_search);

    // Only the contents of this widget are rebuilt. The search field lies outside it and so keeps
    // its text, cursor and focus while the user types.
    m_list = new QWidget;
    m_list->setAttribute(Qt::WA_TranslucentBackground);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    // The list takes all the remaining height and scrolls by itself, with the search field staying
    // in place above.
    column->addWidget(new PlainScrollArea(m_list), 1);

    frameSubscriptionSheet(
        this,
        {.title = pick(french, "Suivre une autre catégorie", "Track another category"),
         .subtitle = pick(french,
                          "Les dépenses des catégories cochées deviennent des abonnements. Les catégories "
                          "« Abonnement… », « VPS », « Hébergement »… sont cochées d'office.",
                          "Expenses in the checked categories become subscriptions. “… Subscription”, "
                          "“VPS”, “Hosting”… categories are checked automatically."),
         .body = body,
         .expand = true});

    ProviderContainer& container = ProviderContainer::current();
    // Selects just the settings, the one part of the subscriptions state that render() uses. Both
    // listeners capture this and are kept in members of the sheet.
    m_settings = container.listenSelected(
        subscriptionsProvider, [](const SubscriptionsState& state) { return state.settings; },
        [this](const SubscriptionSettings&, const SubscriptionSettings&) { render(); });
    m_categories =
        container.listen(expenseCategoriesProvider, [this](const auto&, const auto&) { render(); });
    // The first fill; it needs m_list and its layout, so it comes after they are built.
    render();
}

// Completes when the sheet is closed and drops the result, as each toggle has already been sent on
// its own.
QCoro::Task<void> TrackCategoriesSheet::show(QWidget* context)
{
    std::function<QWidget*()> builder = [] { return new TrackCategoriesSheet; };
    co_await showSubscriptionSheet(std::move(builder), context);
}

QString TrackCategoriesSheet::language() const
{
    return appLanguageCode(ProviderContainer::current().read(localizationProvider));
}

// Does not redraw anything itself: the new state of the categories reaches render() through the
// listener set in the constructor.
void TrackCategoriesSheet::retry()
{
    ProviderContainer::current().invalidate(expenseCategoriesProvider);
}

// Clears the list and fills it with one of four things: a retry button, a loading placeholder, a
// message that nothing matches, or the rows. Each branch ends with a stretch, which keeps short
// content at the top. Pointers to earlier rows must not be kept across a call.
void TrackCategoriesSheet::render()
{
    clearLayout(m_listLayout);
    const QString code = language();
    const bool french = code == u"fr";
    ProviderContainer& container = ProviderContainer::current();
    const auto categories = container.read(expenseCategoriesProvider);
    // Tested before the value, so a failure shows the retry button even if an earlier value is
    // still held.
    if (categories.hasError()) {
        // The local button hides the method of the same name, which is why the callback has to say
        // this->retry().
        auto* retry = new DeskButton({.label = pick(french, "Réessayer", "Retry"),
                                      .icon = QStringLiteral("refresh"),
                                      .onPressed = [this] { this->retry(); }});
        retry->setObjectName(QStringLiteral("categoriesRetry"));
        m_listLayout->addSpacing(24);
        m_listLayout->addWidget(retry, 0, Qt::AlignHCenter);
        m_listLayout->addStretch(1);
        return;
    }
    if (!categories.hasValue()) {
        auto* loading = new SkeletonList(7, QMargins(12, 8, 12, 8));
        loading->setObjectName(QStringLiteral("categoriesLoading"));
        m_listLayout->addWidget(loading);
        m_listLayout->addStretch(1);
        return;
    }
    // Read once, so that all rows of this pass are judged by the same settings.
    const SubscriptionSettings settings = container.read(subscriptionsProvider).settings;
    struct Entry {
        TransactionCategory category;
        QString name;
        bool tracked;
        bool autoDetected;
    };
    QList<Entry> entries;
    for (const TransactionCategory& category : categories.value()) {
        const QString name = category.getName(code);
        // An empty query lets every category through; otherwise the query may match anywhere in
        // the name.
        if (!m_query.isEmpty() && !normalizeText(name).contains(m_query))
            continue;
        // The two flags are kept apart because a category can be detected automatically and still
        // be switched off; storing a change needs to know both.
        entries.append({category, name,
                        isTrackedCategory(category.id, category.value, settings, category.code),
                        isAutoDetected(category)});
    }
    // Tracked categories come first, then names in order without regard to case, so a tracked
    // "VPS" stands above an untracked "Books". A toggled row therefore moves to the other group at
    // the next render. The stable sort keeps equal names in the provider's order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.tracked != b.tracked)
            return a.tracked;
        return a.name.toLower() < b.name.toLower();
    });
    if (entries.isEmpty()) {
        auto* none = new DeskLabel(pick(french, "Aucune catégorie trouvée", "No category found"),
                                   DeskTextStyle(14, 400, DeskTextTone::muted));
        none->setObjectName(QStringLiteral("noCategoryFound"));
        none->setAlignment(Qt::AlignCenter);
        m_listLayout->addSpacing(24);
        m_listLayout->addWidget(none);
        m_listLayout->addStretch(1);
        return;
    }
    auto* panel = new RowsPanel;
    panel->setObjectName(QStringLiteral("categoryRows"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (const Entry& entry : entries) {
        // Copied out for the callback, which runs long after the local entries are gone.
        const qint64 id = entry.category.id;
        const bool autoDetected = entry.autoDetected;
        rows->addWidget(new CategoryToggleRow(
            entry.category, code, autoDetected, entry.tracked,
            [id, autoDetected](bool on) { startDetached(setTracked(id, autoDetected, on)); }));
    }
    m_listLayout->addWidget(panel);
    m_listLayout->addStretch(1);
}

// Lists the names in the order shown; rowStates() walks the same rows in the same way, so the two
// lists match index by index.
QStringList TrackCategoriesSheet::rowNames() const
{
    QStringList names;
    for (const QWidget* row : m_list->findChildren<QWidget*>(QStringLiteral("categoryToggleRow"))) {
        // findChildren searches at any depth, so a row counts only when its panel sits directly in
        // m_list.
        if (!row->parentWidget() || row->parentWidget()->parentWidget() != m_list)
            continue;
        // CategoryToggleRow has no Q_OBJECT, so qobject_cast cannot check it and the object name
        // alone vouches for the type. No other widget in the list may carry that name.
        names.append(static_cast<const CategoryToggleRow*>(row)->name());
    }
    return names;
}

QList<bool> TrackCategoriesSheet::rowStates() const
{
    QList<bool> states;
    for (const QWidget* row : m_list->findChildren<QWidget*>(QStringLiteral("categoryToggleRow"))) {
        if (!row->parentWidget() || row->parentWidget()->parentWidget() != m_list)
            continue;
        states.append(static_cast<const CategoryToggleRow*>(row)->isOn());
    }
    return states;
}

// Acts like a click on the row with exactly this name, in the language shown, and returns false
// when the current search hides it or no such row exists. With equal names the first one is
// flipped.
bool TrackCategoriesSheet::toggle(const QString& name)
{
    for (QWidget* row : m_list->findChildren<QWidget*>(QStringLiteral("categoryToggleRow"))) {
        auto* toggleRow = static_cast<CategoryToggleRow*>(row);
        if (toggleRow->name() == name && row->parentWidget() &&
            row->parentWidget()->parentWidget() == m_list) {
            toggleRow->flip();
            // Leaves the loop at once, because the flip can lead to a render() that replaces the
            // rows still to be visited.
            return true;
        }
    }
    return false;
}

// This and the next two tell which branch render() took last, by looking for the widget that
// branch creates.
bool TrackCategoriesSheet::showsRetry() const
{
    return m_list->findChild<QWidget*>(QStringLiteral("categoriesRetry")) != nullptr;
}

bool TrackCategoriesSheet::showsLoading() const
{
    return m_list->findChild<QWidget*>(QStringLiteral("categoriesLoading")) != nullptr;
}

bool TrackCategoriesSheet::showsNothingFound() const
{
    return m_list->findChild<QWidget*>(QStringLiteral("noCategoryFound")) != nullptr;
}
