/*
 * Builds loading placeholders by nesting plain widgets with zero-spacing layouts, so that the gaps
 * are mostly written out as explicit spacings. The shapes are gathered in one content widget,
 * which goes into a Skeleton and usually into a GlassPanel. Line widths vary with the index
 * through small tables and remainders, so a placeholder looks the same each time it is built. The
 * grid is the exception in layout: it positions its cards by hand, because the number of columns
 * depends on the width.
 */
#include "ui/kit/desk_skeletons.h"

#include "ui/kit/glass_panel.h"
#include "ui/kit/hairline.h"
#include "ui/kit/skeleton.h"
#include "ui/kit/skeleton_shapes.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The layout is installed on the owner, which therefore must not have one yet.
QVBoxLayout* column(QWidget* owner, QMargins margins = {})
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
    return layout;
}

// A share of a row holding one line, centred vertically, at the left or right; a share
// narrower than the line shortens it.
QWidget* cell(qreal width, qreal height, bool alignEnd)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (alignEnd)
        layout->addStretch(0);
    layout->addWidget(new SkeletonFlexibleLine(width, height), 1, Qt::AlignVCenter);
    if (!alignEnd)
        layout->addStretch(0);
    box->setMinimumWidth(0);
    // Ignoring the width hint leaves the sharing to the stretch factors alone, so columns line up
    // from row to row although their lines differ in length.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return box;
}

// Cells separated by vertical hairlines that stop 14 px short of both ends.
class KpiRow : public QWidget {
  public:
    explicit KpiRow(int count)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (int i = 0; i < count; ++i) {
            // Separators go only between figures: four figures get three.
            if (i > 0)
                row->addWidget(new Hairline(Qt::Vertical, 14));
            auto* figure = new QWidget;
            auto* lines = column(figure, QMargins(18, 16, 18, 16));
            lines->addWidget(new SkeletonLine(80, 10), 0, Qt::AlignLeft);
            lines->addSpacing(10);
            lines->addWidget(new SkeletonLine(130, 16), 0, Qt::AlignLeft);
            // Without width hints the figures split what the separators leave into equal parts.
            figure->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            row->addWidget(figure, 1);
        }
    }
};

// A row of a table's shares; a line that fills its share still stops a gutter short of the next column,
// in a narrow window as in a wide one.
QWidget* row(const QList<QPair<QWidget*, int>>& shares, QMargins margins)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(margins);
    // The gaps come off before the shares are divided: a 720 px row with 16 px side margins has
    // 688 px, less three gaps of 16 leaves 640, and shares of 6, 4, 3 and 3 become 240, 160, 120
    // and 120 px.
    layout->setSpacing(16);
    for (const auto& [widget, stretch] : shares)
        layout->addWidget(widget, stretch);
    return box;
}
} // namespace

DeskSkeletonKpis::DeskSkeletonKpis(int count, QWidget* parent) : QWidget(parent)
{
    auto* panel = new GlassPanel(16);
    panel->setChild(new Skeleton(new KpiRow(count)));
    column(this)->addWidget(panel);
}

// The index must not be negative; past the end it wraps, so index 7 gives the second width, 130.
qreal DeskSkeletonRows::nameWidth(int index)
{
    static constexpr std::array<qreal, 6> widths{180, 130, 210, 150, 170, 120};
    return widths[index % 6];
}

DeskSkeletonRows::DeskSkeletonRows(int count, bool panel, bool header, QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* lines = column(content);
    // The header is built only inside a panel; without one the flag has no effect. Its shares must
    // match those of the rows below, or the headings drift away from their columns.
    if (panel && header) {
        lines->addWidget(row({{cell(70, 9, false), 6},
                              {cell(60, 9, false), 4},
                              {cell(50, 9, false), 3},
                              {cell(50, 9, true), 3}},
                             QMargins(16, 12, 16, 10)));
        lines->addWidget(new Hairline);
    }
    for (int i = 0; i < count; ++i) {
        // No hairline before the first row, since the header already ends with one across the full
        // width.
        if (i > 0)
            lines->addWidget(new Hairline(Qt::Horizontal, 16));
        auto* name = new QWidget;
        auto* nameRow = new QHBoxLayout(name);
        nameRow->setContentsMargins(0, 0, 0, 0);
        nameRow->setSpacing(0);
        nameRow->addWidget(new SkeletonCircle(26));
        nameRow->addSpacing(10);
        nameRow->addWidget(cell(nameWidth(i), 11, false), 1);
        // The circle and its gap would otherwise give this share a width hint of its own and push
        // its column out of line with the header.
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The three varying widths repeat after 6, 3 and 4 rows, so the whole pattern returns only
        // after 12. Row 0 has 180, 70 and 70 px, row 4 has 170, 84 and 70.
        lines->addWidget(row({{name, 6},
                              {cell(70 + 14 * (i % 3), 10, false), 4},
                              {cell(60, 10, false), 3},
                              {cell(70 + 10 * (i % 4), 11, true), 3}},
                             QMargins(16, 12, 16, 12)));
    }
    lines->addSpacing(6);
    auto* skeleton = new Skeleton(content);
    if (panel) {
        auto* glass = new GlassPanel(12);
        glass->setChild(skeleton);
        column(this)->addWidget(glass);
    } else {
        column(this)->addWidget(skeleton);
    }
}

namespace {
class GridCard : public QWidget {
  public:
    explicit GridCard(bool compact)
    {
        auto* lines = column(this, QMargins(16, 16, 16, 16));
        if (compact) {
            auto* text = new QVBoxLayout;
            text->setSpacing(0);
            text->addWidget(new SkeletonLine(130, 12), 0, Qt::AlignLeft);
            text->addSpacing(8);
            text->addWidget(new SkeletonLine(90, 10), 0, Qt::AlignLeft);
            text->addSpacing(12);
            text->addWidget(new SkeletonLine(150, 11), 0, Qt::AlignLeft);
            auto* top = new QHBoxLayout;
            top->setSpacing(0);
            top->addWidget(new SkeletonCircle(64));
            top->addSpacing(14);
            top->addLayout(text, 1);
            lines->addLayout(top);
            // The compact card ends here; what follows builds the full card.
            return;
        }
        auto* text = new QVBoxLayout;
        text->setSpacing(0);
        text->addWidget(new SkeletonLine(120, 12), 0, Qt::AlignLeft);
        text->addSpacing(6);
        text->addWidget(new SkeletonLine(80, 9), 0, Qt::AlignLeft);
        auto* top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(new SkeletonCircle(34));
        top->addSpacing(10);
        top->addLayout(text, 1);
        top->addWidget(new SkeletonBox(64, 20, 6));
        lines->addLayout(top);
        lines->addSpacing(18);
        lines->addWidget(new SkeletonLine(40, 9), 0, Qt::AlignLeft);
        lines->addSpacing(8);
        lines->addWidget(new SkeletonLine(140, 18), 0, Qt::AlignLeft);
        lines->addSpacing(14);
        // Added without an alignment, unlike the lines around it, so the layout offers it the
        // card's whole inner width.
        lines->addWidget(new SkeletonBox(std::nullopt, 6, 3));
        lines->addSpacing(10);
        lines->addWidget(new SkeletonLine(170, 9), 0, Qt::AlignLeft);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Hairline::color(dark), 1));
        painter.setBrush(dark ? QColor(0xFF262626) : QColor(Qt::white));
        // The half-pixel inset centres the 1 px pen on the outermost pixels, which keeps the
        // straight edges sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};
} // namespace

DeskSkeletonGrid::DeskSkeletonGrid(int count, bool compact, QWidget* parent) : QWidget(parent)
{
    m_area = new QWidget;
    for (int i = 0; i < count; ++i) {
        auto* card = new GridCard(compact);
        // No layout adopts the cards, so they are parented by hand; the area then owns them and
        // m_cards only refers to them.
        card->setParent(m_area);
        m_cards.append(card);
    }
    auto* skeleton = new Skeleton(m_area, this);
    skeleton->setGeometry(rect());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Cards of at least 300 px need 314 n - 14 px for n columns, which is why 14 is added before
// dividing. At 613 px there is one column, at 614 two of exactly 300, at 628 two of 307. The clamp
// keeps one card when even 300 px do not fit, and lets three cards grow wider on a broad page.
DeskSkeletonGrid::Columns DeskSkeletonGrid::columnsFor(qreal width)
{
    const int n = std::clamp(int(std::floor((width + 14) / 314)), 1, 3);
    return {n, (width - (n - 1) * 14) / n};
}

// One pass serves both measuring and placing, so the height promised by heightForWidth() matches
// where the cards end up. Each line is as high as its tallest card, but the cards keep their own
// heights.
int DeskSkeletonGrid::arrange(int width, bool apply) const
{
    const Columns columns = columnsFor(width);
    int y = 0;
    int lineHeight = 0;
    for (int i = 0; i < m_cards.size(); ++i) {
        const int col = i % columns.count;
        if (col == 0 && i > 0) {
            // A line's height is added only when the next one starts; the last line's is added in
            // the return value.
            y += lineHeight + 14;
            lineHeight = 0;
        }
        QWidget* card = m_cards[i];
        const int h = card->sizeHint().height();
        lineHeight = qMax(lineHeight, h);
        if (apply) {
            const int x = qRound(col * (columns.cardWidth + 14));
            // Both edges are rounded and the width is their difference, so rounding never adds up.
            // At 1001 px the cards are 324.33 px wide and become 0 to 324, 338 to 663 and 677 to
            // 1001: the gaps stay 14 and the last card ends at the edge.
            card->setGeometry(x, y, qRound((col + 1) * (columns.cardWidth + 14) - 14) - x, h);
        }
    }
    return m_cards.isEmpty() ? 0 : y + lineHeight;
}

int DeskSkeletonGrid::heightForWidth(int width) const
{
    return arrange(width, false);
}

QSize DeskSkeletonGrid::sizeHint() const
{
    // Any width would do for a hint; this one shows two columns.
    return {628, heightForWidth(628)};
}

void DeskSkeletonGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(width(), true);
    // No pointer to the Skeleton is kept, so it is reached as the area's parent. This relies on
    // the area sitting directly inside it.
    m_area->parentWidget()->setGeometry(rect());
}

// Bar heights as shares of the chart's height; their number is also the number of bars.
const std::array<qreal, 12>& DeskSkeletonChart::barFactors()
{
    static constexpr std::array<qreal, 12> factors{0.45, 0.7, 0.3,  0.85, 0.55, 0.4,
                                                   0.65, 0.9, 0.35, 0.6,  0.5,  0.75};
    return factors;
}

DeskSkeletonChart::DeskSkeletonChart(qreal height, QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* lines = column(content);
    lines->addWidget(new SkeletonLine(140, 12), 0, Qt::AlignLeft);
    lines->addSpacing(18);
    auto* bars = new QWidget;
    bars->setFixedHeight(qRound(height));
    auto* barRow = new QHBoxLayout(bars);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(0);
    for (std::size_t i = 0; i < barFactors().size(); ++i) {
        // Stretches only between the bars spread them evenly, with the first and last at the
        // edges.
        if (i > 0)
            barRow->addStretch(1);
        // Bottom alignment gives the bars a common baseline. In a 200 px chart the first is 90 px
        // high and the tallest 180.
        barRow->addWidget(new SkeletonBox(14, height * barFactors()[i], 3), 0, Qt::AlignBottom);
    }
    lines->addWidget(bars);
    auto* panel = new GlassPanel(16, QMargins(20, 16, 20, 16));
    panel->setChild(new Skeleton(content));
    column(this)->addWidget(panel);
}

DeskSkeletonList::DeskSkeletonList(int count, QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* lines = column(content);
    lines->addWidget(new SkeletonLine(150, 12), 0, Qt::AlignLeft);
    lines->addSpacing(16);
    for (int i = 0; i < count; ++i) {
        auto* text = new QVBoxLayout;
        text->setSpacing(0);
        // The widths cycle through 100, 130 and 160 px.
        text->addWidget(new SkeletonLine(100 + 30 * (i % 3), 10), 0, Qt::AlignLeft);
        text->addSpacing(7);
        text->addWidget(new SkeletonBox(std::nullopt, 4, 2));
        auto* line = new QHBoxLayout;
        line->setSpacing(0);
        line->addWidget(new SkeletonCircle(26));
        line->addSpacing(10);
        line->addLayout(text, 1);
        line->addSpacing(16);
        line->addWidget(new SkeletonLine(70, 10), 0, Qt::AlignLeft);
        lines->addLayout(line);
        lines->addSpacing(14);
    }
    auto* panel = new GlassPanel(16, QMargins(20, 16, 20, 16));
    panel->setChild(new Skeleton(content));
    column(this)->addWidget(panel);
}
