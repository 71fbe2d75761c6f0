/*
 * Shows a step's two actions as described by one Spec. set() replaces the whole Spec, so a field
 * left out returns to its default and does not keep its previous value.
 */
#include "features/guided_setup/widgets/setup_actions.h"

#include "features/guided_setup/widgets/setup_colors.h"
#include "features/guided_setup/widgets/setup_primary_button.h"
#include "features/guided_setup/widgets/setup_text_button.h"
#include "ui/kit/desk_keyboard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>

SetupActions::SetupActions(QWidget* parent)
    : QWidget(parent), m_primary(new SetupPrimaryButton(QSize(120, 36), 14, 12)),
      m_secondary(new SetupTextButton(QString()))
{
    DeskKeyboard::markMainAction(m_primary);
    setObjectName(QStringLiteral("setupActions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 14);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(m_secondary);
    row->addWidget(m_primary);
    connect(m_secondary, &QAbstractButton::clicked, this, [this] {
        // Called through a copy, because the callback may itself call set(), which would replace
        // the stored function while it runs.
        if (const auto onSecondary = m_spec.onSecondary)
            onSecondary();
    });
    set({});
}

void SetupActions::set(Spec spec)
{
    m_spec = std::move(spec);
    m_secondary->setVisible(m_spec.secondaryLabel.has_value());
    m_secondary->setText(m_spec.secondaryLabel.value_or(QString()));
    m_secondary->updateGeometry();
    m_primary->setVisible(m_spec.primaryLabel.has_value());
    m_primary->set(m_spec.primaryLabel.value_or(QString()), m_spec.onPrimary, m_spec.loading);
    // One label is enough to show the bar. With neither, the hairline goes too.
    setVisible(m_spec.primaryLabel || m_spec.secondaryLabel);
    keepLastInTabOrder();
}

void SetupActions::keepLastInTabOrder()
{
    // Waits for the next turn of the event loop, when the current changes are done. With `this` as
    // context, the call is dropped if the bar is destroyed first.
    QTimer::singleShot(0, this, [this] { DeskKeyboard::placeLastInTabOrder(this); });
}

void SetupActions::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, width(), 1), SetupColors::of(this).border());
}
