/*
 * Lays out a red glyph beside a wrapping label and ties the visibility of the row to its text: it
 * starts hidden, and setMessage() shows it only while there is something to read.
 */
#include "features/transactions/widgets/attachment_error_line.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"

#include <QHBoxLayout>

namespace {
const QColor kRed(0xFFEF4444);
}

AttachmentErrorLine::AttachmentErrorLine(QWidget* parent)
    : QWidget(parent), m_text(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::text, kRed)))
{
    setObjectName(QStringLiteral("attachmentErrorLine"));
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    auto* glyph = new DeskGlyph(QStringLiteral("error_outline"), 16, DeskTextTone::text, 16);
    glyph->setColor(kRed);
    // Aligned to the top so that the glyph stays beside the first line when the message wraps.
    line->addWidget(glyph, 0, Qt::AlignTop);
    m_text->setWrap(true);
    line->addWidget(m_text, 1);
    hide();
}

void AttachmentErrorLine::setMessage(const QString& message)
{
    m_text->setText(message);
    setVisible(!message.isEmpty());
}

QString AttachmentErrorLine::message() const
{
    return m_text->text();
}
