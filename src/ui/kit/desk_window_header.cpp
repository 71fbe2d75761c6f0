/*
 * Lays out a stretching title beside a close button, whose click is passed to the navigator found
 * above the header.
 */
#include "ui/kit/desk_window_header.h"

#include "ui/kit/desk_label.h"
#include "ui/kit/desk_plain_icon_button.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>

DeskWindowHeader::DeskWindowHeader(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new DeskLabel(title, {17, 600, DeskTextTone::text, QColor(), -0.2})),
      m_close(new DeskPlainIconButton(QStringLiteral("close"), 18, 36))
{
    setObjectName(QStringLiteral("deskWindowHeader"));
    setFixedHeight(56);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 12, 10, 0);
    layout->setSpacing(8);
    // Ignoring the label's width hint keeps a long title from widening the page; the label gets
    // whatever the button leaves.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
    m_close->setToolTip(QStringLiteral("Fermer"));
    m_close->setAccessibleName(QStringLiteral("Fermer"));
    layout->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        // Looked up at click time, because the header may be built before it has a parent. Without
        // a navigator the click does nothing.
        if (PageNavigator* navigator = PageNavigator::of(this))
            navigator->maybePop();
    });
}

void DeskWindowHeader::setTitle(const QString& title)
{
    m_title->setText(title);
}
