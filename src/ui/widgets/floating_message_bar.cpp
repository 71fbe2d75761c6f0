/*
 * Builds a message bar for a window and puts it in the column that the window's floating items
 * share. Showing a message first makes the ones it replaces leave, then constructs the new bar and
 * joins it to the column, which asks sizeFor for its size. A bar ends through leave, whether by
 * its timer, its close button, its action or a press on its body. The notice key decides who
 * replaces whom: bars without a key give way to each other, bars with one give way only to the
 * same key.
 */
#include "ui/widgets/floating_message_bar.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/ui_language.h"
#include "ui/widgets/zelk_snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kRadius = 12;
const QColor kErrorRed(0xFFC0262C);
} // namespace

FloatingMessageBar* FloatingMessageBar::show(QWidget* context, const FloatingMessage& message)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // The old bars leave before the new one is built, so they no longer count when the column is
    // arranged. Leaving inside the loop is fine because shown() returns a separate list and
    // leave() defers the deletion.
    if (message.noticeKey.isEmpty()) {
        hideAll(context);
    } else {
        for (FloatingMessageBar* bar : shown(context)) {
            if (bar->m_message.noticeKey == message.noticeKey)
                bar->leave();
        }
    }
    auto* bar = new FloatingMessageBar(window, message);
    bar->join();
    return bar;
}

// Other kinds of items share the column, so the cast keeps the message bars only; the order,
// oldest first, comes from itemsOf and current() relies on it.
QList<FloatingMessageBar*> FloatingMessageBar::shown(const QWidget* context)
{
    QList<FloatingMessageBar*> bars;
    for (FloatingStackItem* item : itemsOf(context ? context->window() : nullptr)) {
        if (auto* bar = qobject_cast<FloatingMessageBar*>(item))
            bars.append(bar);
    }
    return bars;
}

FloatingMessageBar* FloatingMessageBar::current(const QWidget* context)
{
    const QList<FloatingMessageBar*> bars = shown(context);
    return bars.isEmpty() ? nullptr : bars.back();
}

void FloatingMessageBar::hideAll(const QWidget* context)
{
    for (FloatingMessageBar* bar : shown(context)) {
        if (!bar->isNotice())
            bar->leave();
    }
    if (ZelkSnackBar* snack = ZelkSnackBar::current(context))
        snack->leave();
}

// The label reads m_message, not the parameter, which has been moved from by then; this needs
// m_message to stay declared before m_text. The child widgets are made without a parent and get
// one when the row layout takes them.
FloatingMessageBar::FloatingMessageBar(QWidget* window, FloatingMessage message)
    : FloatingStackItem(window), m_message(std::move(message)), m_text(new PlainLabel(m_message.text))
{
    setObjectName(QStringLiteral("floatingMessageBar"));
    setAccessibleName(m_message.text);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    // An icon given with the message wins over the error glyph; a message with neither has no icon
    // and its text starts at the left margin.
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
        m_action->setStyleSheet(QStringLiteral(
            "QPushButton { color: white; background: transparent; border: none; padding: 4px 8px; }"));
        // The action is copied and run last, because it may show another message or close the
        // window with this bar in it. Leaving first also means that a message shown by the action
        // finds this one already out of the column.
        connect(m_action, &QPushButton::clicked, this, [this] {
            const std::function<void()> action = m_message.action;
            leave();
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
        m_close->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; padding: 4px; }"));
        connect(m_close, &QPushButton::clicked, this, &FloatingStackItem::leave);
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
    // The timer is a child of the bar, so a bar dismissed earlier takes its pending timeout with
    // it.
    if (!m_message.persistent) {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, &FloatingStackItem::leave);
        timer->start(m_message.displayTime);
    }
}

QString FloatingMessageBar::text() const
{
    return m_message.text;
}

// The width is the window's less both margins, capped at kMaxWidth and never negative: a 400 px
// window gives 368, a 1000 px one gives 560, a 20 px one gives 0. The height follows the wrapped
// text at that width, with 48 as the least.
QSize FloatingMessageBar::sizeFor(int windowWidth) const
{
    const int width = qMax(0, qMin(kMaxWidth, windowWidth - 2 * kMargin));
    return {width, qMax(48, layout()->heightForWidth(width))};
}

// Any mouse button dismisses the bar. The push buttons accept their own presses, so those do not
// arrive here.
void FloatingMessageBar::mousePressEvent(QMouseEvent*)
{
    leave();
}

void FloatingMessageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = AppTheme::isDark(this);
    // A valid colour in the message comes first, then the error red, then a neutral dark tone for
    // the theme. Both neutral tones are dark because the text is white in either appearance.
    const QColor fill = m_message.color.isValid() ? m_message.color
                        : m_message.isError       ? kErrorRed
                                                  : (dark ? QColor(0xFF2C2C2E) : QColor(0xFF1F2937));
    DeskDecoration{fill, QColor(), kRadius}.paint(painter, rect());
}
