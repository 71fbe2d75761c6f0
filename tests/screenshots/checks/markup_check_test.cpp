/*
 * Runs markupFindings over one label or tooltip at a time, each holding a sample outside text in a
 * different way. The rows pair each way of drawing it as markup with ways that keep it as typed: a
 * plain label, an escaped text, a kit label, a converted tooltip. Each row gets a fresh host
 * window, so no widget of an earlier row is counted.
 */
#include "screenshots/checks/markup_check.h"
#include "support/layer_host.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {
// Labels and tooltips that hold outside text with markup characters: only those that read it as markup are
// refused.
TEST(MarkupCheck, RefusesOutsideTextDrawnAsMarkup)
{
    const QString name = OutsideMarkup::kName;
    const struct {
        const char* shown;
        // A builder rather than a widget, so that each one is made inside its own row, once the
        // host window exists.
        std::function<QWidget*()> build;
        bool refused;
    } cases[] = {
        {"a label reading its text as it comes", [&] { return new QLabel(name); }, true},
        {"a rich text label",
         [&] {
             auto* label = new QLabel(QStringLiteral("Bonjour %1").arg(OutsideMarkup::kPlace));
             label->setTextFormat(Qt::RichText);
             return label;
         },
         true},
        {"the kit's plain label", [&] { return new PlainLabel(name); }, false},
        {"a rich text label with the text escaped",
         [&] {
             // Rich text is meant here: the outer bold tag is the label's own, while the name
             // inside becomes &lt;b&gt;Ana&lt;/b&gt; and no longer matches the sample.
             auto* label = new QLabel(QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped()));
             label->setTextFormat(Qt::RichText);
             return label;
         },
         false},
        {"a kit label", [&] { return new DeskLabel(OutsideMarkup::kNote, DeskTextStyle()); }, false},
        {"a tooltip as it comes",
         [&] {
             auto* w = new QWidget;
             // A tooltip has no text format to set: its content alone decides whether it is read
             // as markup.
             w->setToolTip(OutsideMarkup::kCategory);
             return w;
         },
         true},
        {"a tooltip made plain",
         [&] {
             auto* w = new QWidget;
             w->setToolTip(PlainText::toolTip(OutsideMarkup::kCategory));
             return w;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        LayerHost host;
        QWidget* shown = c.build();
        // Changing the parent hides a widget, so show() has to follow or the check would not be
        // given it. The window then owns the widget and deletes it at the end of the row.
        shown->setParent(&host.window);
        shown->show();
        const RenderedScreen screen{QStringLiteral("fixture"), &host.window, {}, host.window.size()};
        const QList<ScreenFinding> findings = markupFindings(screen, shownWidgets(&host.window));
        ASSERT_EQ(findings.size(), c.refused ? 1 : 0);
        if (c.refused) {
            EXPECT_TRUE(findings.first().reason.contains(QStringLiteral("drawn as markup")));
        }
    }
}
} // namespace
