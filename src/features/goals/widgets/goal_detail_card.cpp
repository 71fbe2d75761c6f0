/*
 * Lays out a card as an optional header row above a content column and paints the rounded
 * background behind both. Loading shapes and load errors go through addContent like ordinary
 * content, so they are appended and replace nothing. A caller that moves from loading to data
 * builds a new card.
 */
#include "features/goals/widgets/goal_detail_card.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/skeleton.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

GoalDetailCard::GoalDetailCard(const QString& title, QWidget* trailing, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("goalDetailCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(12);
    // With neither title nor trailing widget there is no header row and m_title stays null, which
    // title() checks. With only a trailing widget, the empty label still takes the stretch and
    // pushes it to the right.
    if (!title.isEmpty() || trailing) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        m_title = new DeskLabel(title, DeskTextStyle(16, 700));
        m_title->setObjectName(QStringLiteral("cardTitle"));
        row->addWidget(m_title, 1);
        if (trailing)
            row->addWidget(trailing);
        column->addLayout(row);
    }
    m_content = new QVBoxLayout;
    m_content->setSpacing(0);
    column->addLayout(m_content);
}

void GoalDetailCard::addContent(QWidget* child)
{
    m_content->addWidget(child);
}

void GoalDetailCard::addLoading(QLayout* shapes, const QString& name)
{
    // Skeleton is given a widget, so the layout first gets one to live in, which then owns it.
    auto* inner = new QWidget;
    shapes->setContentsMargins(0, 0, 0, 0);
    inner->setLayout(shapes);
    auto* skeleton = new Skeleton(inner);
    skeleton->setObjectName(name);
    addContent(skeleton);
}

void GoalDetailCard::addLoadError(const QString& prefix, const QString& message, const QString& retryLabel,
                                  std::function<void()> onRetry)
{
    auto* row = new QWidget;
    row->setObjectName(prefix + QStringLiteral("Error"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new DeskLabel(message, DeskTextStyle(12.5, 400, DeskTextTone::muted));
    text->setWrap(true);
    layout->addWidget(text, 1);
    auto* retry = new DeskButton({.label = retryLabel, .onPressed = std::move(onRetry)});
    retry->setObjectName(prefix + QStringLiteral("Retry"));
    layout->addWidget(retry);
    addContent(row);
}

QString GoalDetailCard::title() const
{
    return m_title ? m_title->text() : QString();
}

void GoalDetailCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QPainterPath path;
    // The half-pixel inset keeps the 1 px border inside the widget; on the bare rectangle its
    // outer half would be clipped.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(path, dark ? QColor(0xFF262626) : QColor(Qt::white));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20), 1));
    painter.drawPath(path);
}
