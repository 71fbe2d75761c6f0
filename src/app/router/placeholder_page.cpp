/*
 * Builds a centred, word-wrapped label from a screen name, its route and its arguments, and gives
 * the text back on request.
 */
#include "app/router/placeholder_page.h"

#include "ui/kit/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderPage::PlaceholderPage(const QString& screen, const QString& routeName,
                                 const QStringList& arguments, QWidget* parent)
    : QWidget(parent), m_label(new PlainLabel(this))
{
    setObjectName(QStringLiteral("placeholder"));
    // For example, "Goals", "goals" and the argument "id=3" give "Goals (goals) id=3".
    QStringList parts{screen, u'(' + routeName + u')'};
    parts += arguments;
    m_label->setText(parts.join(u' '));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

QString PlaceholderPage::text() const
{
    return m_label->text();
}
