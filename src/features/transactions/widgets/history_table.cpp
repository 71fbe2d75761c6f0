#include "features/transactions/widgets/history_table.h"

#include "features/transactions/widgets/history_table_accessible.h"
#include "features/transactions/widgets/transaction_entries_model.h"
#include "features/transactions/widgets/transaction_entry_painter.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/figure_fit.h"
#include "ui/kit/glass_panel.h"
#include "ui/kit/scroll_cue.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/category_glyph.h"

#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <utility>

namespace {
// The smallest size an amount of a row is drawn at before it takes two lines.
constexpr qreal kSmallestAmount = 12;

// The left edge and width of each column within `width`.
std::array<std::pair<qreal, qreal>, 5> columnSpans(qreal left, qreal width)
{
    std::array<std::pair<qreal, qreal>, 5> spans;
    const qreal usable = width - HistoryTable::kColumnGap * 4;
    qreal x = left;
    for (int i = 0; i < 5; ++i) {
        const qreal w = usable * HistoryTable::kFlexes[i] / 18.0;
        spans[i] = {x, w};
        x += w + HistoryTable::kColumnGap;
    }
    return spans;
}
} // namespace

HistoryTable::HistoryTable(QWidget* parent)
    : QAbstractScrollArea(parent), m_model(new TransactionEntriesModel(this)),
      m_small(TransactionEntryPainter::font(12, 600)), m_strong(TransactionEntryPainter::font(14, 600)),
      m_cell(TransactionEntryPainter::font(13, 400))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(kRowHeight);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    // It lies on a panel's opaque surface: the fade is drawn with the rows.
    ScrollCue::paintsOwnFade(this);
    HistoryTableAccessible::install();
    connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryTable::placeLines);
    placeLines();
}

int HistoryTable::topOf(int line) const
{
    const std::vector<int>& headings = m_model->headingLines();
    const auto before = std::lower_bound(headings.begin(), headings.end(), line) - headings.begin();
    return line * kRowHeight + int(before) * (kHeadingHeight - kRowHeight);
}

void HistoryTable::placeLines()
{
    m_hovered = -1;
    m_pressed = -1;
    if (!isRow(m_current))
        m_current = -1;
    updateScrollBar();
    followPointer();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void HistoryTable::updateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setRange(0, std::max(0, topOf(m_model->rowCount()) - viewport()->height()));
}

int HistoryTable::lineAt(const QPoint& point) const
{
    const int y = point.y() + verticalScrollBar()->value();
    if (point.x() < 0 || point.x() >= viewport()->width())
        return -1;
    return lineAtHeight(y);
}

int HistoryTable::lineAtHeight(int y) const
{
    const int count = m_model->rowCount();
    if (y < 0 || y >= topOf(count))
        return -1;
    // The last line whose top is at or above y.
    int low = 0;
    int high = count - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (topOf(middle) <= y)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

QRect HistoryTable::lineRect(int line) const
{
    if (line < 0 || line >= m_model->rowCount())
        return {};
    const int top = topOf(line);
    return {0, top - verticalScrollBar()->value(), viewport()->width(), topOf(line + 1) - top};
}

void HistoryTable::paintEvent(QPaintEvent* event)
{
    const int count = m_model->rowCount();
    if (count == 0)
        return;
    QPainter painter(viewport());
    const bool dark = AppTheme::isDark(this);
    const QRect area = event->rect();
    const int scroll = verticalScrollBar()->value();
    // From the line at the area's top.
    int line = area.top() + scroll >= topOf(count)
                   ? count
                   : std::max(0, lineAtHeight(std::max(0, area.top() + scroll)));
    for (; line < count && topOf(line) - scroll <= area.bottom(); ++line) {
        const QRect rect = lineRect(line);
        const TransactionEntry& entry = m_model->entryAt(line);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (entry.kind == TransactionEntry::Kind::heading)
            paintHeading(painter, rect, entry, dark);
        else
            paintRow(painter, rect, entry, line == m_hovered || (line == m_current && hasFocus()), dark);
        if (line == m_current && hasFocus()) {
            painter.setPen(QPen(DeskFocusRing::colorOn(this), DeskFocusRing::kWidth));
            painter.drawRoundedRect(QRectF(rect).adjusted(7, 3, -7, -3), 10, 10);
        }
        painter.restore();
    }
    ScrollCue::paintFade(painter, this, GlassPanel::surface(dark));
}

void HistoryTable::paintHeading(QPainter& painter, const QRect& rect, const TransactionEntry& entry,
                                bool dark) const
{
    const QRectF line = QRectF(rect).adjusted(kSidePadding, 10, -kSidePadding, 0);
    TransactionEntryPainter::paintText(painter, line.adjusted(0, 0, -160, 0), entry.title, m_small,
                                       DeskPalette::muted(dark));
    if (!entry.trailing.isEmpty())
        TransactionEntryPainter::paintText(
            painter, QRectF(line.right() - 160, line.top(), 160, line.height()), entry.trailing.first(),
            m_small, DeskPalette::muted(dark), Qt::AlignRight | Qt::AlignVCenter);
}

void HistoryTable::paintRow(QPainter& painter, const QRect& rect, const TransactionEntry& entry, bool hovered,
                            bool dark) const
{
    const QRectF box = QRectF(rect).adjusted(kSidePadding, 0, -kSidePadding, 0);
    if (hovered) {
        QPainterPath hover;
        hover.addRoundedRect(QRectF(rect).adjusted(6, 2, -6, -2), 10, 10);
        painter.fillPath(hover, dark ? QColor(255, 255, 255, 14) : QColor(0, 0, 0, 10));
    }
    if (!entry.firstInGroup) {
        painter.setPen(QPen(DeskPalette::hairline(dark), 1));
        painter.drawLine(QPointF(box.left() + 44, rect.top() + 0.5), QPointF(box.right(), rect.top() + 0.5));
    }
    const auto spans = columnSpans(box.left(), box.width());
    const qreal mid = rect.center().y();
    // Operation: tile, title, attachment and repeat marks.
    const QRectF tile(spans[0].first, mid - 16, 32, 32);
    TransactionEntryPainter::paintTile(painter, tile, entry.visual, dark);
    qreal marks = 0;
    if (entry.hasFiles)
        marks += 18;
    if (entry.recurring)
        marks += 18;
    const qreal titleLeft = tile.right() + 10;
    const qreal titleMax = spans[0].first + spans[0].second - titleLeft - marks;
    const qreal titleWidth = std::min(titleMax, advance(m_strongMetrics, m_titleWidths, entry.title) + 2);
    TransactionEntryPainter::paintText(painter, QRectF(titleLeft, rect.top(), titleWidth, rect.height()),
                                       entry.title, m_strong, DeskPalette::text(dark));
    qreal markX = titleLeft + titleWidth + 4;
    if (entry.hasFiles) {
        MaterialIcons::paint(painter, QRectF(markX, mid - 8, 16, 16), QStringLiteral("attach_file"),
                             DeskPalette::muted(dark), 14);
        markX += 18;
    }
    if (entry.recurring)
        MaterialIcons::paint(painter, QRectF(markX, mid - 8, 16, 16), QStringLiteral("repeat"),
                             DeskPalette::muted(dark), 14);
    // Category chip.
    if (!entry.category.isEmpty()) {
        const qreal chipWidth =
            std::min(spans[1].second, advance(m_smallMetrics, m_chipWidths, entry.category) + 20);
        const QRectF chip(spans[1].first, mid - 12, chipWidth, 24);
        QColor tint = entry.visual.color;
        tint.setAlphaF(dark ? 0.22 : 0.12);
        TransactionEntryPainter::paintChip(painter, chip, tint);
        TransactionEntryPainter::paintText(painter, chip.adjusted(10, 0, -10, 0), entry.category, m_small,
                                           CategoryGlyph::ink(entry.visual.color, dark));
    }
    TransactionEntryPainter::paintText(painter,
                                       QRectF(spans[2].first, rect.top(), spans[2].second, rect.height()),
                                       entry.account, m_cell, DeskPalette::muted(dark));
    TransactionEntryPainter::paintText(painter,
                                       QRectF(spans[3].first, rect.top(), spans[3].second, rect.height()),
                                       entry.time, m_cell, DeskPalette::muted(dark));
    if (!entry.trailing.isEmpty()) {
        const QColor color =
            entry.trailingColors.value(0).isValid() ? entry.trailingColors.value(0) : DeskPalette::text(dark);
        // The amount reads whole: smaller, then the number over its currency, before it is cut. A second
        // line (a fee counted apart) stands under it, small and muted.
        const bool noted = entry.trailing.size() > 1;
        const FigureFit fit =
            FigureLayout::fit(entry.trailing.first(), m_strong, kSmallestAmount, spans[4].second, 2);
        const qreal line = QFontMetricsF(fit.font).height();
        const qreal noteHeight = noted ? 18 : 0;
        qreal y = mid - (fit.lines.size() * line + noteHeight) / 2;
        for (const QString& text : fit.lines) {
            TransactionEntryPainter::paintText(painter, QRectF(spans[4].first, y, spans[4].second, line),
                                               text, fit.font, color, Qt::AlignRight | Qt::AlignVCenter);
            y += line;
        }
        if (noted)
            TransactionEntryPainter::paintText(
                painter, QRectF(spans[4].first, y, spans[4].second, noteHeight), entry.trailing[1], m_small,
                DeskPalette::muted(dark), Qt::AlignRight | Qt::AlignVCenter);
    }
}

bool HistoryTable::isRow(int line) const
{
    return line >= 0 && line < m_model->rowCount() &&
           m_model->lineAt(line).kind != TransactionEntry::Kind::heading;
}

int HistoryTable::rowAfter(int rows) const
{
    const int count = m_model->rowCount();
    const int step = rows < 0 ? -1 : 1;
    int found = m_current;
    int line = m_current < 0 ? (step > 0 ? -1 : count) : m_current;
    for (int left = std::abs(rows); left > 0;) {
        line += step;
        if (line < 0 || line >= count)
            break;
        if (isRow(line)) {
            found = line;
            --left;
        }
    }
    return found;
}

void HistoryTable::setCurrent(int line)
{
    if (!isRow(line))
        return;
    m_current = line;
    // Into view, whole and clear of the fade where more lies beyond.
    const QRect rect = lineRect(line);
    const int height = viewport()->height();
    const int margin = std::clamp((height - rect.height()) / 2, 0, int(ScrollCue::kDepth));
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < margin)
        bar->setValue(bar->value() + rect.top() - margin);
    else if (rect.bottom() >= height - margin)
        bar->setValue(bar->value() + rect.bottom() - height + 1 + margin);
    viewport()->update();
}

void HistoryTable::keyPressEvent(QKeyEvent* event)
{
    const int page = std::max(1, viewport()->height() / kRowHeight - 1);
    const int count = m_model->rowCount();
    switch (event->key()) {
    case Qt::Key_Down:
        setCurrent(rowAfter(1));
        return;
    case Qt::Key_Up:
        setCurrent(rowAfter(-1));
        return;
    case Qt::Key_PageDown:
        setCurrent(rowAfter(page));
        return;
    case Qt::Key_PageUp:
        setCurrent(rowAfter(-page));
        return;
    case Qt::Key_Home:
        setCurrent(rowAfter(-count));
        return;
    case Qt::Key_End:
        setCurrent(rowAfter(count));
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (isRow(m_current)) {
            emit clicked(m_current);
            return;
        }
        break;
    default:
        break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void HistoryTable::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!isRow(m_current))
        setCurrent(rowAfter(1));
    viewport()->update();
}

void HistoryTable::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

qreal HistoryTable::advance(const QFontMetricsF& metrics, QHash<QString, qreal>& widths, const QString& text)
{
    if (const auto found = widths.constFind(text); found != widths.constEnd())
        return *found;
    if (widths.size() >= 4096)
        widths.clear();
    return *widths.insert(text, metrics.horizontalAdvance(text));
}

void HistoryTable::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void HistoryTable::scrollContentsBy(int, int)
{
    followPointer();
    viewport()->update();
}

bool HistoryTable::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHovered(-1);
    return QAbstractScrollArea::viewportEvent(event);
}

void HistoryTable::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? lineAt(event->position().toPoint()) : -1;
    event->accept();
}

void HistoryTable::mouseMoveEvent(QMouseEvent* event)
{
    setHovered(lineAt(event->position().toPoint()));
    event->accept();
}

void HistoryTable::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = std::exchange(m_pressed, -1);
    event->accept();
    if (event->button() == Qt::LeftButton && pressed >= 0 && pressed == lineAt(event->position().toPoint()))
        emit clicked(pressed);
}

// After a scroll or a new list the pointer rests over another line.
void HistoryTable::followPointer()
{
    if (!viewport()->underMouse())
        return;
    setHovered(lineAt(viewport()->mapFromGlobal(QCursor::pos())));
}

void HistoryTable::setHovered(int line)
{
    if (line >= 0 && m_model->lineAt(line).kind != TransactionEntry::Kind::row)
        line = -1;
    if (line == m_hovered)
        return;
    viewport()->update(lineRect(m_hovered));
    m_hovered = line;
    viewport()->update(lineRect(m_hovered));
}
