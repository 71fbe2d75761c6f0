#include "features/notifications/screens/notifications_bottom_sheet.h"

#include "core/localization/localization_notifier.h"
#include "core/platform/crash_hooks.h"
#include "core/services/auth_storage_service.h"
#include "features/notifications/providers/notification_providers.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/navigation/leave_question.h"
#include "ui/navigation/router.h"
#include "ui/navigation/router_provider.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {
const QColor kAccent(0xFF0A66C2);

std::function<QDateTime()>& sheetClock()
{
    static std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
    return now;
}

QColor accentAt(qreal opacity)
{
    QColor color = kAccent;
    color.setAlphaF(opacity);
    return color;
}

// `text` over at most `lines` lines of `width`, the last one cut with an ellipsis.
QStringList wrapped(const QString& text, const QFont& font, qreal width, int lines)
{
    QStringList result;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (result.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
        if (result.size() == lines && line.textStart() + line.textLength() < text.size()) {
            result.last() = QFontMetricsF(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
        }
    }
    layout.endLayout();
    return result;
}

// A centred icon in a circle, a title and a line under it; the empty and error bodies.
QWidget* centredState(const QString& icon, const QString& title, const QString& hint, QWidget* action)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 48);
    column->setSpacing(10);
    column->addStretch(1);
    auto* circle = new QWidget;
    circle->setFixedSize(80, 80);
    circle->setObjectName(QStringLiteral("stateIcon"));
    circle->setProperty("icon", icon);
    class Circle : public QObject {
      public:
        using QObject::QObject;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() != QEvent::Paint)
                return false;
            auto* widget = static_cast<QWidget*>(watched);
            QPainter p(widget);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(128, 128, 128, 40));
            p.drawEllipse(QRectF(widget->rect()));
            MaterialIcons::paint(p, widget->rect(), widget->property("icon").toString(), QColor(0xFF9E9E9E),
                                 38);
            return true;
        }
    };
    circle->installEventFilter(new Circle(circle));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* titleLabel = new DeskLabel(title, DeskTextStyle(16, 600));
    titleLabel->setObjectName(QStringLiteral("stateTitle"));
    titleLabel->setAlignment(Qt::AlignHCenter);
    column->addWidget(titleLabel);
    if (!hint.isEmpty()) {
        auto* hintLabel = new DeskLabel(hint, DeskTextStyle(13, 400, DeskTextTone::muted));
        hintLabel->setObjectName(QStringLiteral("stateHint"));
        hintLabel->setAlignment(Qt::AlignHCenter);
        column->addWidget(hintLabel);
    }
    if (action)
        column->addWidget(action, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}
} // namespace

NotificationCard::NotificationCard(ZelkNotification notification, bool english, QDateTime now,
                                   QWidget* parent)
    : QWidget(parent), m_notification(std::move(notification)), m_english(english),
      m_time(NotificationsBottomSheet::formatDate(m_notification.dateCreation, now, english))
{
    setObjectName(QStringLiteral("notificationCard"));
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(92);
    setAccessibleName(title());
    m_delete = new DeskPlainIconButton(QStringLiteral("close"), 16, 32, this);
    m_delete->setObjectName(QStringLiteral("deleteNotificationButton"));
    m_delete->setToolTip(english ? QStringLiteral("Delete") : QStringLiteral("Supprimer"));
    connect(m_delete, &QAbstractButton::clicked, this, &NotificationCard::deleteRequested);
}

QString NotificationCard::title() const
{
    return m_english ? m_notification.titleEn : m_notification.titleFr;
}

QString NotificationCard::message() const
{
    return m_english ? m_notification.messageEn : m_notification.messageFr;
}

QString NotificationCard::iconFor(const QString& type)
{
    static const QHash<QString, QString> icons{
        {QStringLiteral("complete_profile"), QStringLiteral("person_outline")},
        {QStringLiteral("wallet_created"), QStringLiteral("account_balance_wallet")},
        {QStringLiteral("wallet_updated"), QStringLiteral("refresh")},
        {QStringLiteral("wallet_deleted"), QStringLiteral("delete_outline")},
        {QStringLiteral("transaction_created"), QStringLiteral("add_circle_outline")},
        {QStringLiteral("budget_alert"), QStringLiteral("warning_amber")},
        {QStringLiteral("zelk_message"), QStringLiteral("chat_bubble_outline")},
        {QStringLiteral("reminder_created"), QStringLiteral("schedule")},
        {QStringLiteral("reminder_deleted"), QStringLiteral("event_busy")},
    };
    return icons.value(type, QStringLiteral("notifications"));
}

void NotificationCard::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(accentAt(0.20), 1));
    p.setBrush(accentAt(0.08));
    p.drawRoundedRect(box, 12, 12);

    const QRectF circle(12, 12, 44, 44);
    p.setPen(Qt::NoPen);
    p.setBrush(accentAt(0.15));
    p.drawEllipse(circle);
    MaterialIcons::paint(p, circle, iconFor(m_notification.type), kAccent, 22);

    const qreal left = circle.right() + 12;
    const qreal right = width() - 12 - 32 - 8;
    const qreal textWidth = std::max<qreal>(0, right - left);
    qreal y = 12;

    const QFont titleFont = AppFonts::text(14, 700);
    const QFontMetricsF titleMetrics(titleFont);
    const QString shownTitle =
        titleMetrics.elidedText(title(), Qt::ElideRight, std::max<qreal>(0, textWidth - 14));
    p.setFont(titleFont);
    p.setPen(DeskTone::text(dark));
    p.drawText(QRectF(left, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
               shownTitle);
    const qreal dotX = left + titleMetrics.horizontalAdvance(shownTitle) + 6;
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(QRectF(dotX, y + titleMetrics.height() / 2 - 4, 8, 8));
    y += titleMetrics.height() + 4;

    const QFont messageFont = AppFonts::text(13, 400);
    const QFontMetricsF messageMetrics(messageFont);
    p.setFont(messageFont);
    p.setPen(DeskTone::muted(dark));
    for (const QString& line : wrapped(message(), messageFont, textWidth, 2)) {
        p.drawText(QRectF(left, y, textWidth, messageMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += messageMetrics.height();
    }
    y += 4;
    const QFont timeFont = AppFonts::text(11.5, 400);
    p.setFont(timeFont);
    p.drawText(QRectF(left, y, textWidth, QFontMetricsF(timeFont).height()), Qt::AlignLeft | Qt::AlignVCenter,
               m_time);
    m_delete->move(width() - 12 - 32, 12);
}

void NotificationCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

NotificationsBottomSheet::NotificationsBottomSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("notificationsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 16, 12, 12);
    headerRow->setSpacing(4);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new DeskLabel(QStringLiteral("Notifications"), DeskTextStyle(20, 700));
    title->setObjectName(QStringLiteral("notificationsTitle"));
    titles->addWidget(title);
    m_status = new DeskLabel(QString(), DeskTextStyle(13, 400, DeskTextTone::muted));
    m_status->setObjectName(QStringLiteral("notificationsStatus"));
    titles->addWidget(m_status);
    m_statusPlaceholder = new Skeleton(new SkeletonLine(70, 12));
    titles->addWidget(m_statusPlaceholder, 0, Qt::AlignLeft);
    headerRow->addLayout(titles, 1);

    auto* markAll = new DeskPlainIconButton(QStringLiteral("done_all"), 20, 36);
    markAll->setObjectName(QStringLiteral("markAllReadButton"));
    m_markAll = markAll;
    connect(m_markAll, &QAbstractButton::clicked, this, [this] {
        if (const auto target = notifier())
            startDetached(target->markAllAsRead());
    });
    headerRow->addWidget(m_markAll, 0, Qt::AlignTop);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 36);
    close->setObjectName(QStringLiteral("closeNotificationsButton"));
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->pop();
    });
    headerRow->addWidget(close, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: rgba(128,128,128,0.25);"));
    column->addWidget(divider);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("notificationsBody"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* bodyWidget = new QWidget;
    bodyWidget->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    m_body = new QVBoxLayout(bodyWidget);
    m_body->setContentsMargins(16, 12, 16, 16);
    m_body->setSpacing(10);
    scroll->setWidget(bodyWidget);
    column->addWidget(scroll, 1);

    render();
    startDetached(start());
}

NotificationsBottomSheet::~NotificationsBottomSheet() = default;

void NotificationsBottomSheet::setClock(std::function<QDateTime()> now)
{
    sheetClock() = now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); };
}

QString NotificationsBottomSheet::formatDate(const QDateTime& created, const QDateTime& now, bool english)
{
    const qint64 seconds = created.secsTo(now);
    if (seconds < 60)
        return english ? QStringLiteral("Just now") : QStringLiteral("À l'instant");
    if (seconds < 3600)
        return english ? QStringLiteral("%1m ago").arg(seconds / 60)
                       : QStringLiteral("Il y a %1m").arg(seconds / 60);
    if (seconds < 86400)
        return english ? QStringLiteral("%1h ago").arg(seconds / 3600)
                       : QStringLiteral("Il y a %1h").arg(seconds / 3600);
    if (seconds < 7 * 86400)
        return english ? QStringLiteral("%1d ago").arg(seconds / 86400)
                       : QStringLiteral("Il y a %1j").arg(seconds / 86400);
    // The date as the server sent it, not moved to the local zone.
    const QDate date = created.date();
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

bool NotificationsBottomSheet::english() const
{
    return ProviderContainer::current().read(localizationProvider) == AppLanguage::english;
}

std::shared_ptr<NotificationsNotifier> NotificationsBottomSheet::notifier() const
{
    if (!m_userId)
        return nullptr;
    return ProviderContainer::current().notifier(notificationsNotifierProvider(*m_userId));
}

QList<NotificationCard*> NotificationsBottomSheet::cards() const
{
    return findChildren<NotificationCard*>();
}

QCoro::Task<void> NotificationsBottomSheet::start()
{
    QPointer<NotificationsBottomSheet> guard(this);
    std::optional<qint64> id;
    try {
        id = co_await AuthStorageService().getUserId();
    } catch (...) {
        id.reset();
    }
    if (!guard || !id)
        co_return;
    m_userId = id;
    m_listSubscription = ProviderContainer::current().listen(
        notificationsNotifierProvider(*id),
        [this](const UserNotificationsState&, const UserNotificationsState&) { render(); });
    render();
    const std::shared_ptr<NotificationsNotifier> target = notifier();
    co_await target->refresh();
}

void NotificationsBottomSheet::clearBody()
{
    while (QLayoutItem* item = m_body->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->setProperty("removed", true);
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void NotificationsBottomSheet::render()
{
    const bool en = english();
    clearBody();
    m_status->setText(QString());
    m_status->setVisible(true);
    m_statusPlaceholder->setVisible(false);
    m_markAll->setVisible(false);
    m_markAll->setToolTip(en ? QStringLiteral("Mark all as read") : QStringLiteral("Tout marquer comme lu"));
    if (!m_userId) {
        m_bodyState = QStringLiteral("none");
        m_body->addStretch(1);
        return;
    }
    const UserNotificationsState state =
        ProviderContainer::current().read(notificationsNotifierProvider(*m_userId));
    const AsyncValue<QList<ZelkNotification>>& list = state.notifications;
    if (list.isLoading()) {
        m_bodyState = QStringLiteral("loading");
        m_status->setVisible(false);
        m_statusPlaceholder->setVisible(true);
        auto* placeholders = new QWidget;
        auto* rows = new QVBoxLayout(placeholders);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);
        for (int i = 0; i < 6; ++i) {
            auto* card = new QWidget;
            auto* row = new QHBoxLayout(card);
            row->setContentsMargins(12, 12, 12, 12);
            row->setSpacing(12);
            row->addWidget(new SkeletonCircle(44), 0, Qt::AlignTop);
            auto* lines = new QVBoxLayout;
            lines->setSpacing(6);
            const bool shorter = i % 2 == 1;
            lines->addWidget(new SkeletonFlexibleLine(shorter ? 140 : 180, 14));
            lines->addWidget(new SkeletonFlexibleLine(shorter ? 220 : 280, 12));
            lines->addWidget(new SkeletonFlexibleLine(60, 10));
            row->addLayout(lines, 1);
            rows->addWidget(card);
        }
        m_body->addWidget(new Skeleton(placeholders));
        m_body->addStretch(1);
        return;
    }
    if (!list.hasValue()) {
        m_bodyState = QStringLiteral("error");
        auto* retry = new DeskButton({.label = en ? QStringLiteral("Retry") : QStringLiteral("Réessayer"),
                                      .icon = QStringLiteral("refresh"),
                                      .onPressed = [this] {
                                          if (const auto target = notifier())
                                              startDetached(target->refresh());
                                      }});
        retry->setObjectName(QStringLiteral("retryNotificationsButton"));
        m_body->addWidget(centredState(QStringLiteral("error_outline"),
                                       en ? QStringLiteral("Error loading notifications")
                                          : QStringLiteral("Erreur de chargement"),
                                       {}, retry),
                          1);
        return;
    }
    QList<ZelkNotification> unread;
    for (const ZelkNotification& n : list.value())
        if (!n.isRead)
            unread.append(n);
    m_status->setText(unread.isEmpty() ? (en ? QStringLiteral("All read") : QStringLiteral("Tout lu"))
                                       : QString::number(unread.size()) +
                                             (en ? QStringLiteral(" unread") : QStringLiteral(" non lus")));
    m_markAll->setVisible(!unread.isEmpty());
    if (unread.isEmpty()) {
        m_bodyState = QStringLiteral("empty");
        m_body->addWidget(
            centredState(QStringLiteral("notifications_off"),
                         en ? QStringLiteral("No notifications yet") : QStringLiteral("Aucune notification"),
                         en ? QStringLiteral("You're all caught up!") : QStringLiteral("Vous êtes à jour!"),
                         nullptr),
            1);
        return;
    }
    m_bodyState = QStringLiteral("list");
    const QDateTime now = sheetClock()();
    for (const ZelkNotification& n : unread) {
        auto* card = new NotificationCard(n, en, now);
        connect(card, &NotificationCard::tapped, this, [this, n] { startDetached(open(n)); });
        const qint64 id = n.id;
        connect(card, &NotificationCard::deleteRequested, this, [this, id] {
            if (const auto target = notifier())
                startDetached(target->deleteNotification(id));
        });
        m_body->addWidget(card);
    }
    m_body->addStretch(1);
}

QCoro::Task<void> NotificationsBottomSheet::open(ZelkNotification notification)
{
    // One card at a time: a second click while the first is marked read is ignored.
    if (m_opening)
        co_return;
    m_opening = true;
    QPointer<NotificationsBottomSheet> guard(this);
    const bool wasUnread = !notification.isRead;
    if (wasUnread) {
        const std::shared_ptr<NotificationsNotifier> target = notifier();
        if (target)
            co_await target->markAsRead(notification.id);
    }
    if (!guard)
        co_return;
    m_opening = false;
    const std::optional<qint64> userId = m_userId;
    // The router and the window outlive the sheet: take them before closing.
    const std::shared_ptr<Router> router = ProviderContainer::current().read(routerProvider);
    const QPointer<QWidget> window = this->window();
    if (PageNavigator* navigator = PageNavigator::of(this))
        navigator->pop();
    if (!wasUnread || notification.actionUrl != QStringLiteral("/complete-profile"))
        co_return;
    std::optional<QString> email;
    try {
        email = co_await AuthStorageService().getUserEmail();
    } catch (...) {
        email.reset();
    }
    if (!router || !window || !co_await LeaveQuestion::mayLeave(window))
        co_return;
    const QVariantMap extra{{QStringLiteral("userId"), int(userId.value_or(0))},
                            {QStringLiteral("email"), email.value_or(QString())},
                            {QStringLiteral("firstName"), QString()},
                            {QStringLiteral("lastName"), QString()}};
    router->go(QStringLiteral("/complete-profile"), extra);
}
