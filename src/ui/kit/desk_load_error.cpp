/*
 * Builds a centred column of icon, wrapped message and retry button, and hands the same retry
 * callback to the button and to the server reachability watch.
 */
#include "ui/kit/desk_load_error.h"

#include "core/network/server_reachability.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"

#include <QVBoxLayout>

DeskLoadError::DeskLoadError(Spec spec, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, spec.padding, 0, spec.padding);
    layout->setSpacing(12);
    auto* icon = new DeskGlyph(QStringLiteral("cloud_off"), 40, DeskTextTone::danger, 48);
    icon->setColor(QColor(0xFFEF4444));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    m_message = new DeskLabel(spec.message, DeskTextStyle(14, 500));
    m_message->setWrap(true);
    m_message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    layout->addWidget(m_message);
    // Has to come before the button is built: the std::move there leaves spec.onRetry unspecified.
    // Without a callback nothing is registered, yet the button is still shown.
    if (spec.onRetry)
        ServerReachability::whenBackOnline(this, spec.onRetry);
    m_retry = new DeskButton(
        {.label = spec.retryLabel, .icon = QStringLiteral("refresh"), .onPressed = std::move(spec.onRetry)});
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
}
