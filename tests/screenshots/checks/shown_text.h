#pragma once
// The texts a screen shows, read from the widgets that draw them: the kit's
// labels, cell texts and buttons, Qt's labels, buttons and fields, and the
// accessible names and tooltips of the others.
#include <QColor>
#include <QList>
#include <QString>

class QWidget;

struct ShownText {
    QWidget* widget = nullptr;
    QString text;
    QColor color; // the colour it is drawn in, when the widget says; else invalid
};

QList<ShownText> shownTexts(const QList<QWidget*>& widgets, bool dark);
