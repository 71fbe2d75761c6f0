#include "ui/kit/desk_elision.h"

#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/plain_label.h"

#include <QEvent>
#include <QWidget>

namespace {
const char* const kDeclared = "deskElides";

// Keeps the tooltip on what the label draws: it follows each resize and text change, both of which paint.
class ElisionWatch : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::Resize)
            update(static_cast<QWidget*>(watched));
        return false;
    }

    static void update(QWidget* w)
    {
        QString whole;
        bool cut = false;
        if (auto* label = qobject_cast<DeskLabel*>(w)) {
            whole = label->text();
            cut = label->shownText() != whole;
        } else if (auto* cell = qobject_cast<DeskCellText*>(w)) {
            whole = cell->spec().secondary.isEmpty() ? cell->spec().text
                                                     : cell->spec().text + u'\n' + cell->spec().secondary;
            cut = DeskCellText::measure(cell->spec()).width() > cell->width();
        }
        const QString tip = cut ? PlainText::toolTip(whole) : QString();
        if (w->toolTip() != tip)
            w->setToolTip(tip);
    }
};
} // namespace

void DeskElision::declare(QWidget* label)
{
    label->setProperty(kDeclared, true);
    // The tooltip comes to the widget under the mouse; clicks still pass to the parent.
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    label->installEventFilter(new ElisionWatch(label));
    ElisionWatch::update(label);
}

bool DeskElision::declared(const QWidget* label)
{
    return label->property(kDeclared).toBool();
}
