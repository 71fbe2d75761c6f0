#include "ui/kit/home_strip.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/tap_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// "See all": a blue link with a tap area of at least 48 × 48.
class SeeAll : public TapArea {
  public:
    SeeAll(const QString& text, std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setMinimumSize(48, 48);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 8, 0);
        layout->addWidget(new DeskLabel(text, DeskTextStyle(14, 600, DeskTextTone::accent)));
    }
};
} // namespace

HomeStrip::HomeStrip(QWidget* parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
}

QSize HomeStrip::sizeHint() const
{
    return showsNothing() ? QSize(0, 0) : QWidget::sizeHint();
}

QSize HomeStrip::minimumSizeHint() const
{
    return showsNothing() ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void HomeStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] { load(); });
}

void HomeStrip::rebuild()
{
    if (m_content) {
        // Out of the tree at once; deleted later, as a click on it may have started the rebuild.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content();
    if (m_content) {
        m_layout->addWidget(m_content);
        // At once rather than on the next turn, so that a rebuild never draws a blank frame.
        if (isVisible())
            m_content->show();
    }
    // No room at all, whatever room the page's layout has to give.
    setMaximumHeight(m_content ? QWIDGETSIZE_MAX : 0);
    updateGeometry();
}

QWidget* HomeStrip::cardRow(Row row)
{
    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 8, 0);
    header->addWidget(new DeskLabel(row.title, DeskTextStyle(20, 700)), 1);
    auto* seeAll = new SeeAll(row.seeAll, std::move(row.onSeeAll));
    seeAll->setObjectName(row.seeAllName);
    header->addWidget(seeAll);
    column->addLayout(header);

    auto* strip = new QWidget;
    auto* cards = new QHBoxLayout(strip);
    cards->setContentsMargins(16, 0, 16, 0);
    cards->setSpacing(10);
    for (QWidget* card : row.cards)
        cards->addWidget(card);
    cards->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(row.rowName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    strip->setAutoFillBackground(false);
    scroll->setWidget(strip);
    scroll->setFixedHeight(row.cardHeight + 12);
    column->addWidget(scroll);
    return frame;
}
