/*
 * Lays out one choice of a sheet's list and decides when it can be clicked. Taps go through
 * setActive(), which installs or removes the base class's tap handler; the constructor and
 * setAction() both end there, so the handler follows the flag and the stored action. The busy flag
 * swaps the trailing icon for the spinner and doesn't block clicks by itself.
 */
#include "features/transactions/widgets/sheet_option_row.h"

#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_row.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

SheetOptionRow::SheetOptionRow(Spec spec, QWidget* parent)
    : DeskHoverable(120, parent), m_onTap(std::move(spec.onTap)),
      m_icon(new DeskGlyph(spec.icon, 22, DeskTextTone::text, 24)),
      m_title(new DeskLabel(spec.title, DeskTextStyle(15, 500)))
{
    setMinimumHeight(kMinHeight);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(16, 8, 16, 8);
    line->setSpacing(16);
    line->addWidget(m_icon);
    line->addWidget(m_title, 1);
    // Icon and spinner are created together or not at all, which is why setBusy() tests just one
    // of them.
    if (!spec.trailingIcon.isEmpty()) {
        m_trailing = new DeskGlyph(spec.trailingIcon, 20, DeskTextTone::muted, 22);
        m_spinner = new ProgressSpinner(18, DeskPalette::accent(), 2);
        m_spinner->hide();
        line->addWidget(m_trailing);
        line->addWidget(m_spinner);
    }
    setActive(true);
}

QString SheetOptionRow::title() const
{
    return m_title->text();
}

void SheetOptionRow::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SheetOptionRow::setBusy(bool busy)
{
    m_busy = busy;
    if (m_trailing) {
        m_trailing->setVisible(!busy);
        m_spinner->setVisible(busy);
    }
}

void SheetOptionRow::setActive(bool active)
{
    m_active = active;
    // The wrapper reads m_onTap when clicked. Without an action an empty function is installed,
    // even on an active row.
    setOnTap(active && m_onTap ? std::function<void()>([this] { m_onTap(); }) : std::function<void()>());
    // The tone is worked out here and not in setBusy(), so a row that should keep its full text
    // colour while inactive needs setBusy(true) before setActive(false).
    m_title->setTextStyle(
        DeskTextStyle(15, 500, active || m_busy ? DeskTextTone::text : DeskTextTone::muted));
}

void SheetOptionRow::setAction(std::function<void()> action)
{
    m_onTap = std::move(action);
    setActive(m_active);
}

void SheetOptionRow::click()
{
    if (m_active && m_onTap)
        m_onTap();
}

void SheetOptionRow::paintEvent(QPaintEvent*)
{
    paintHover(*this);
}

void SheetOptionRow::paintHover(DeskHoverable& row)
{
    if (row.hoverLevel() <= 0)
        return;
    QPainter painter(&row);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = DeskRow::hoverTint(AppTheme::isDark(&row));
    // Scales the tint's own alpha, so the highlight fades in and out with the hover level.
    tint.setAlphaF(tint.alphaF() * row.hoverLevel());
    QPainterPath path;
    path.addRoundedRect(QRectF(row.rect()), 10, 10);
    painter.fillPath(path, tint);
}
