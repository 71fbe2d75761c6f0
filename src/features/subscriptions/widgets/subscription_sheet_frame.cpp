/*
 * Builds a sheet as one column: a header row, a subtitle, the body and, when given, a footer. The
 * body goes straight into the column when the sheet expands, otherwise into a scroll area that
 * asks for its content's height. sizeHint() then ties the sheet's height to the window it sits in,
 * and showSubscriptionSheet() opens whatever sheet its builder returns.
 */
#include "features/subscriptions/widgets/subscription_sheet_frame.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/zelk_sheet.h"

#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// A scroll area that asks for its content's height, so that a short sheet
// stays short.
class FittingScrollArea : public QScrollArea {
  public:
    // QScrollArea's own hint is capped at a size based on the font, which would shorten a tall
    // body. This one reports the content in full and leaves the limit to
    // SubscriptionSheetFrame::sizeHint().
    QSize sizeHint() const override
    {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), content.height() + 2 * frameWidth()};
    }
};
} // namespace

SubscriptionSheetFrame::SubscriptionSheetFrame(Spec spec, QWidget* parent)
    : QWidget(parent), m_expand(spec.expand)
{
    setObjectName(QStringLiteral("subscriptionSheetFrame"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 16, 12, 4);
    header->setSpacing(8);
    m_title = new DeskLabel(spec.title, DeskTextStyle(20, 700));
    m_title->setObjectName(QStringLiteral("sheetTitle"));
    m_title->setWrap(true);
    header->addWidget(m_title, 1);
    auto* close = new DeskPlainIconButton(QStringLiteral("close"), 20, 32);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setToolTip(QLocale().language() == QLocale::French ? QStringLiteral("Fermer")
                                                              : QStringLiteral("Close"));
    // The navigator is looked up at the click, since the frame may not yet be placed in a page
    // while it is being built. Without a navigator the click does nothing.
    connect(close, &QAbstractButton::clicked, this, [this] {
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
    m_close = close;
    header->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* subtitle = new DeskLabel(spec.subtitle, DeskTextStyle(13, 400, DeskTextTone::muted));
    subtitle->setObjectName(QStringLiteral("sheetSubtitle"));
    subtitle->setWrap(true);
    auto* subtitleRow = new QHBoxLayout;
    subtitleRow->setContentsMargins(20, 0, 20, 8);
    subtitleRow->addWidget(subtitle);
    column->addLayout(subtitleRow);

    auto* body = new QWidget;
    body->setAttribute(Qt::WA_TranslucentBackground);
    auto* bodyLayout = new QVBoxLayout(body);
    // Above a footer the body keeps 8 and the footer adds 8 of its own, 16 in all; without one the
    // body keeps the full 16 to the edge.
    bodyLayout->setContentsMargins(16, 4, 16, spec.footer ? 8 : 16);
    if (spec.body)
        bodyLayout->addWidget(spec.body, spec.expand ? 1 : 0);
    if (spec.expand) {
        column->addWidget(body, 1);
    } else {
        auto* scroll = new FittingScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
    }
    if (spec.footer) {
        auto* footer = new QWidget;
        auto* footerLayout = new QVBoxLayout(footer);
        footerLayout->setContentsMargins(16, 8, 16, 16);
        footerLayout->addWidget(spec.footer);
        column->addWidget(footer);
    }
}

// In a window 1000 high an expanding sheet asks for 820 whatever its content, while any other
// keeps its natural height up to 880: 600 stays 600, 950 becomes 880. A frame that is its own
// window has nothing to measure against and keeps the layout's hint.
QSize SubscriptionSheetFrame::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (const QWidget* top = window(); top && top != this) {
        if (m_expand)
            hint.setHeight(int(top->height() * 0.82));
        else
            hint.setHeight(std::min(hint.height(), int(top->height() * 0.88)));
    }
    return hint;
}

QCoro::Task<std::optional<QVariant>> showSubscriptionSheet(std::function<QWidget*()> builder,
                                                           QWidget* context)
{
    const ZelkSheetConstraints constraints{.maxWidth = 520};
    std::optional<QVariant> result =
        co_await showZelkSheet<QVariant>(std::move(builder), context, constraints);
    co_return result;
}
