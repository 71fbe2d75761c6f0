#include "ui/widgets/floating_message_bar.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kMargin = 16;
constexpr int kRadius = 12;
const QColor kErrorRed(0xFFC0262C);
} // namespace

FloatingMessageBar* FloatingMessageBar::show(QWidget* context, const FloatingMessage& message)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    hideAll(context);
    auto* bar = new FloatingMessageBar(window, message);
    bar->QWidget::show();
    bar->raise();
    return bar;
}

FloatingMessageBar* FloatingMessageBar::current(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    for (FloatingMessageBar* bar :
         window->findChildren<FloatingMessageBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->property("closing").toBool())
            return bar;
    }
    return nullptr;
}

void FloatingMessageBar::hideAll(const QWidget* context)
{
    const QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return;
    for (FloatingMessageBar* bar :
         window->findChildren<FloatingMessageBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        bar->setProperty("closing", true);
        bar->hide();
        bar->deleteLater();
    }
    if (ZelkSnackBar* snack = ZelkSnackBar::current(window)) {
        snack->hide();
        snack->deleteLater();
    }
}

FloatingMessageBar::FloatingMessageBar(QWidget* window, FloatingMessage message)
    : QWidget(window), m_message(std::move(message)), m_text(new QLabel(m_message.text))
{
    setObjectName(QStringLiteral("floatingMessageBar"));
    setAccessibleName(m_message.text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    const QString glyph = !m_message.icon.isEmpty() ? m_message.icon
                          : m_message.isError       ? QStringLiteral("error_outline")
                                                    : QString();
    if (!glyph.isEmpty()) {
        auto* icon = new DeskGlyph(glyph, 20, DeskTextTone::text);
        icon->setObjectName(QStringLiteral("floatingMessageIcon"));
        icon->setColor(Qt::white);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    m_text->setWordWrap(true);
    m_text->setFont(AppFonts::text(14, 500));
    m_text->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(m_text, 1);
    if (m_message.actionLabel) {
        m_action = new QPushButton(*m_message.actionLabel);
        m_action->setObjectName(QStringLiteral("floatingMessageAction"));
        m_action->setFlat(true);
        m_action->setCursor(Qt::PointingHandCursor);
        m_action->setFont(AppFonts::text(14, 700));
        m_action->setStyleSheet(
            QStringLiteral("QPushButton { color: white; border: none; padding: 4px 8px; }"));
        connect(m_action, &QPushButton::clicked, this, [this] {
            const std::function<void()> action = m_message.action;
            setProperty("closing", true);
            hide();
            deleteLater();
            if (action)
                action();
        });
        row->addWidget(m_action, 0, Qt::AlignVCenter);
    }
    if (m_message.closable) {
        m_close = new QPushButton;
        m_close->setObjectName(QStringLiteral("floatingMessageClose"));
        m_close->setFlat(true);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setIcon(MaterialIcons::icon(QStringLiteral("close"), Qt::white, 18));
        m_close->setIconSize(QSize(18, 18));
        m_close->setToolTip(UiLanguage::text(QStringLiteral("close_2")));
        m_close->setAccessibleName(m_close->toolTip());
        m_close->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 4px; }"));
        connect(m_close, &QPushButton::clicked, this, [this] {
            setProperty("closing", true);
            hide();
            deleteLater();
        });
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    if (!m_message.persistent) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &QObject::deleteLater);
        timer->start(m_message.displayTime);
    }
    window->installEventFilter(this);
    place();
}

QString FloatingMessageBar::text() const
{
    return m_message.text;
}

void FloatingMessageBar::place()
{
    const QWidget* window = parentWidget();
    const int width = qMax(0, qMin(kMaxWidth, window->width() - 2 * kMargin));
    const int height = qMax(48, layout()->heightForWidth(width));
    setGeometry((window->width() - width) / 2, window->height() - kMargin - height, width, height);
}

bool FloatingMessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void FloatingMessageBar::mousePressEvent(QMouseEvent*)
{
    setProperty("closing", true);
    hide();
    deleteLater();
}

void FloatingMessageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = AppTheme::isDark(this);
    const QColor fill = m_message.color.isValid() ? m_message.color
                        : m_message.isError       ? kErrorRed
                                                  : (dark ? QColor(0xFF2C2C2E) : QColor(0xFF1F2937));
    DeskDecoration{fill, QColor(), kRadius}.paint(painter, rect());
}
