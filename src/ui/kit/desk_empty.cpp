/*
 * Builds the content once, as a centred column inside a glass panel; setTexts later changes only
 * the labels' wording.
 */
#include "ui/kit/desk_empty.h"

#include "ui/kit/desk_button.h"
#include "ui/kit/desk_glyph.h"

#include <QVBoxLayout>

DeskEmpty::DeskEmpty(Spec spec, QWidget* parent)
    : GlassPanel(16, QMargins(24, 44, 24, 44), parent), m_action(spec.action)
{
    setObjectName(QStringLiteral("deskEmpty"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new DeskGlyph(spec.icon, 28, DeskTextTone::muted), 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    m_title = new DeskLabel(spec.title, {14, 600});
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWrap(true);
    layout->addWidget(m_title);
    // The label and its gap exist only when the first hint has text; otherwise m_hint stays null.
    if (!spec.hint.isEmpty()) {
        layout->addSpacing(4);
        m_hint = new DeskLabel(spec.hint, {13, 400, DeskTextTone::muted});
        m_hint->setAlignment(Qt::AlignCenter);
        m_hint->setWrap(true);
        layout->addWidget(m_hint);
    }
    if (m_action) {
        layout->addSpacing(14);
        layout->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    setChild(column);
}

void DeskEmpty::setTexts(const QString& title, const QString& hint)
{
    m_title->setText(title);
    // A panel built without a hint ignores a later one, while an empty text here leaves the label
    // and its gap in place.
    if (m_hint)
        m_hint->setText(hint);
}
