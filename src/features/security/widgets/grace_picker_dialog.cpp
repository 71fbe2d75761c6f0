/*
 * Builds one flat button per grace period and closes through the page navigator with the seconds
 * of the clicked one. choices() sets the order on screen and so the order of m_options, which lets
 * isTicked() use a position in one list as an index into the other. labelKey() names the same
 * periods, so a new one needs a branch there too. The tick is placed once, while building; a click
 * pops the dialog and does not move it.
 */
#include "features/security/widgets/grace_picker_dialog.h"

#include "core/localization/text_tables.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/page_navigator.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

GracePickerDialog::GracePickerDialog(int current, bool french, QWidget* parent)
    : DialogPanel(16, parent), m_current(current)
{
    setObjectName(QStringLiteral("gracePickerDialog"));
    setMinimumWidth(320);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 20, 8, 12);
    column->setSpacing(0);
    auto* title = new DeskLabel(zelkText(french, QStringLiteral("lock_after")), {17, 600});
    title->setContentsMargins(16, 0, 16, 0);
    column->addWidget(title);
    column->addSpacing(10);
    // A value outside the list falls back to 0, so exactly one option is ticked: 60 ticks the
    // second, 120 the first.
    const int ticked = choices().contains(current) ? current : 0;
    for (const int seconds : choices()) {
        auto* option = new QPushButton;
        option->setObjectName(QStringLiteral("graceOption%1").arg(seconds));
        option->setFlat(true);
        option->setCursor(Qt::PointingHandCursor);
        option->setMinimumHeight(44);
        option->setStyleSheet(
            QStringLiteral("QPushButton{border:none;border-radius:8px;background:transparent;}"
                           "QPushButton:hover{background:rgba(127,127,127,0.12);}"));
        const QString label = zelkText(french, labelKey(seconds));
        // The button has no text of its own, as the label is a child widget, so its name is given
        // here.
        option->setAccessibleName(label);
        auto* row = new QHBoxLayout(option);
        row->setContentsMargins(16, 0, 12, 0);
        row->addWidget(new DeskLabel(label, {15, 400}), 1);
        auto* check = new DeskGlyph(QStringLiteral("check"), 20, DeskTextTone::accent, 24);
        check->setObjectName(QStringLiteral("graceCheck"));
        row->addWidget(check);
        // Once in its row: a parentless widget shown would open as a window of its own.
        check->setVisible(seconds == ticked);
        connect(option, &QPushButton::clicked, this, [this, seconds] {
            // The navigator is looked up at click time; without one the click does nothing.
            if (PageNavigator* navigator = PageNavigator::of(this))
                navigator->pop(seconds);
        });
        DeskKeyboard::markSelectedChoice(option, seconds == ticked);
        column->addWidget(option);
        m_options.append(option);
    }
    // Its only controls are the options.
    DeskKeyboard::markChoiceList(this, false);
}

const QList<int>& GracePickerDialog::choices()
{
    static const QList<int> seconds{0, 60, 300};
    return seconds;
}

QString GracePickerDialog::labelKey(int seconds)
{
    if (seconds == 60)
        return QStringLiteral("lock_after_1_min");
    if (seconds == 300)
        return QStringLiteral("lock_after_5_min");
    return QStringLiteral("lock_after_immediately");
}

bool GracePickerDialog::isTicked(int seconds) const
{
    const int index = int(choices().indexOf(seconds));
    if (index < 0)
        return false;
    // The row layout made the glyph a child of its button, so the search finds that option's own
    // check. isHidden() reads the explicit flag and is right even before the dialog is on screen,
    // when isVisible() would be false.
    const auto* check = m_options[index]->findChild<DeskGlyph*>(QStringLiteral("graceCheck"));
    return check && !check->isHidden();
}
