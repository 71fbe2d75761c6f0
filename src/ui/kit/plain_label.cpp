/*
 * Keeps outside text literal: labels get a fixed plain format, tooltips are escaped only when they
 * look like markup.
 */
#include "ui/kit/plain_label.h"

#include <QTextDocument>

PlainLabel::PlainLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

QString PlainText::toolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}
