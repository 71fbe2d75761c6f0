/*
 * Builds a row of text segments over a rounded background and passes the days of a clicked segment
 * to a callback. Which segment is highlighted is settled at construction: a click reports its days
 * but leaves the highlight where it was, so moving it takes a newly built selector. The container
 * paints the pill, and the child segments paint themselves on top of it.
 */
#include "features/home/widgets/desk_range.h"

#include "ui/kit/desk_tone.h"
#include "ui/theme/app_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {
// Has no Q_OBJECT because it adds no signals of its own; the inherited clicked() is enough.
class Segment : public QAbstractButton {
  public:
    Segment(const QString& text, bool selected, QWidget* parent)
        : QAbstractButton(parent), m_selected(selected)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(22);
    }
    QSize sizeHint() const override
    {
        // The font must match the one in paintEvent, since the width is measured here: the
        // selected weight is wider than the normal one. The 16 extra pixels leave 8 on each side
        // of the text.
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
        return {QFontMetrics(f).horizontalAdvance(text()) + 16, 22};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        if (m_selected) {
            QPainterPath path;
            path.addRoundedRect(QRectF(rect()), 5, 5);
            // In light mode a faint copy half a pixel lower gives the selected segment a shadow;
            // it has to be filled before the segment itself.
            if (!dark)
                p.fillPath(path.translated(0, 0.5), QColor(0, 0, 0, 18));
            p.fillPath(path, dark ? QColor(0xFF3A3A3A) : QColor(Qt::white));
        }
        QFont f = font();
        f.setPixelSize(12);
        f.setWeight(m_selected ? QFont::DemiBold : QFont::Medium);
        p.setFont(f);
        p.setPen(m_selected ? DeskTone::text(dark) : DeskTone::muted(dark));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    bool m_selected;
};
} // namespace

const QList<int>& DeskRange::options()
{
    // One list shared by all selectors; its order is the order of the segments on screen.
    static const QList<int> days{7, 30, 90, 365};
    return days;
}

QString DeskRange::label(int days, bool french)
{
    // 365 is the one value shown as a year; 30, for example, gives "30 J" or "30D".
    if (days == 365)
        return french ? QStringLiteral("1 an") : QStringLiteral("1Y");
    return french ? QStringLiteral("%1 J").arg(days) : QStringLiteral("%1D").arg(days);
}

DeskRange::DeskRange(int selected, std::function<void(int)> onChanged, bool french, QWidget* parent)
    : QWidget(parent), m_selected(selected)
{
    setObjectName(QStringLiteral("deskRange"));
    setFixedHeight(26);
    auto* row = new QHBoxLayout(this);
    // Margins of 2 px above and below the 22 px segments add up to the fixed height of 26.
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    for (const int days : options()) {
        // A `selected` value that is not among the options simply leaves every segment
        // unhighlighted.
        auto* segment = new Segment(label(days, french), days == selected, this);
        // The callback and the days are captured by value, because both the parameter and the loop
        // variable are gone by the time of a click.
        connect(segment, &QAbstractButton::clicked, this, [onChanged, days] {
            if (onChanged)
                onChanged(days);
        });
        row->addWidget(segment);
        m_segments.append(segment);
    }
}

void DeskRange::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    QPainterPath path;
    // Inset by half a pixel so that the 1 px outline, centred on the path, stays inside the
    // widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    p.fillPath(path, dark ? QColor(255, 255, 255, 13) : QColor(0xFFF1F1F1));
    p.setPen(QPen(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 20), 1));
    p.drawPath(path);
}
