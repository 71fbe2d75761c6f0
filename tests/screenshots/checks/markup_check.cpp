/*
 * Looks through the labels and tooltips of a screen for the sample outside texts, and reports
 * those that Qt would read as markup while they still hold such a text unescaped.
 */
#include "screenshots/checks/markup_check.h"

#include <QLabel>
#include <QTextDocument>

namespace {
// AutoText, a label's default, leaves the choice to Qt::mightBeRichText, so the same question is
// asked here. A label set to plain text passes whatever it holds.
bool readsAsMarkup(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The outside text that `text`, read as markup, holds unescaped; else nothing.
QString outsideMarkupIn(const QString& text)
{
    // The match is verbatim, so an escaped text is not found. The first hit ends the search: a
    // text holding two samples gives one finding.
    for (const QString& outside : OutsideMarkup::kAll)
        if (text.contains(outside))
            return outside;
    return {};
}
} // namespace

QList<ScreenFinding> markupFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out;
    const auto refuse = [&](const QWidget* w, const QString& outside, const char* how) {
        out.append(
            {widgetPath(w, screen.root),
             QStringLiteral("outside text \"%1\" drawn as markup (%2)").arg(outside, QLatin1String(how))});
    };
    // Label text and tooltip are judged apart, so one widget can give two findings.
    for (QWidget* w : widgets) {
        if (const auto* label = qobject_cast<const QLabel*>(w); label && readsAsMarkup(label))
            if (const QString outside = outsideMarkupIn(label->text()); !outside.isEmpty())
                refuse(w, outside, "rich text label");
        // A tooltip reads markup whenever it finds some.
        if (Qt::mightBeRichText(w->toolTip()))
            if (const QString outside = outsideMarkupIn(w->toolTip()); !outside.isEmpty())
                refuse(w, outside, "tooltip");
    }
    return out;
}
