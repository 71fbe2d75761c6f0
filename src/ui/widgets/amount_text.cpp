#include "ui/widgets/amount_text.h"

#include "core/providers/hide_amounts_notifier.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>

AmountText::AmountText(const QString& text, const TextStyle& style, QWidget* parent)
    : QLabel(parent), m_amount(text)
{
    setObjectName(QStringLiteral("amountText"));
    setFont(style.font());
    if (style.color.isValid()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, style.color);
        setPalette(palette);
    }
    ProviderContainer& container = ProviderContainer::current();
    m_subscription = container.listen(hideAmountsProvider, [this](bool, bool hidden) { render(hidden); });
    render(container.read(hideAmountsProvider));
}

void AmountText::setAmount(const QString& text)
{
    m_amount = text;
    render(m_hidden);
}

void AmountText::render(bool hidden)
{
    m_hidden = hidden;
    setText(maskAmount(m_amount, hidden));
    const QString label =
        UiLanguage::isFrench() ? QStringLiteral("Montant masqué") : QStringLiteral("Amount hidden");
    setAccessibleName(hidden ? label : m_amount);
}

void AmountText::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        render(m_hidden);
    QLabel::changeEvent(event);
}
