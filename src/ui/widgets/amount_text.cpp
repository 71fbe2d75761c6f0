/*
 * Keeps the amount and its mask side by side and shows one of them according to the hide-amounts
 * provider. The setters, the provider's listener and a change of language all go through render,
 * which remembers the last hidden state so that the others can reuse it.
 */
#include "ui/widgets/amount_text.h"

#include "core/providers/hide_amounts_notifier.h"

#include <QEvent>
#include <algorithm>

AmountText::AmountText(const QString& text, const DeskTextStyle& style, QWidget* parent)
    : DeskLabel(QString(), style, parent), m_amount(text), m_mask(kAmountMask)
{
    setObjectName(QStringLiteral("amountText"));
    // An amount reads whole: smaller, then on two lines, before it is ever cut.
    setShrinkToFit(std::max(11.0, style.size * 0.7));
    ProviderContainer& container = ProviderContainer::current();
    m_subscription = container.listen(hideAmountsProvider, [this](bool, bool hidden) { render(hidden); });
    // The listener reports changes; this read supplies the state at construction.
    render(container.read(hideAmountsProvider));
}

void AmountText::setAmount(const QString& text)
{
    m_amount = text;
    render(m_hidden);
}

void AmountText::setMask(const QString& mask)
{
    m_mask = mask;
    render(m_hidden);
}

void AmountText::setAmount(const QString& text, const QString& mask)
{
    // Both are stored before the single render, so a new amount never shows with the old mask.
    m_amount = text;
    m_mask = mask;
    render(m_hidden);
}

void AmountText::render(bool hidden)
{
    m_hidden = hidden;
    setText(hidden ? m_mask : m_amount);
    // Set apart from the visible text, because the bullets of a mask say nothing useful when read
    // aloud.
    setAccessibleName(spokenAmount(m_amount, hidden));
}

void AmountText::changeEvent(QEvent* event)
{
    DeskLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render(m_hidden);
}
