/*
 * Builds a frameless application-modal window with an icon and title row above an empty body that
 * the subclass fills, and paints its own rounded surface. A close request is refused and handed to
 * the application's quit routine, while a change of language calls the subclass to set its texts
 * again.
 */
#include "ui/widgets/blocking_dialog.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_window_shape.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/application_quit.h"
#include "ui/widgets/dialog_panel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// The title and the body start without a parent; adding them to the column below gives them to the
// dialog.
BlockingDialog::BlockingDialog(const QString& icon, const QColor& iconColor, QWidget* parent)
    : QDialog(parent ? parent->window() : nullptr, Qt::Dialog | Qt::FramelessWindowHint),
      m_title(new DeskLabel(QString(), {20, 600, DeskTextTone::text})), m_body(new QVBoxLayout)
{
    setWindowModality(Qt::ApplicationModal);
    DeskWindowShape::apply(this, kRadius);
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto* glyph = new DeskGlyph(icon, 28, DeskTextTone::text);
    glyph->setColor(iconColor);
    titleRow->addWidget(glyph);
    m_title->setWrap(true);
    titleRow->addWidget(m_title, 1);
    column->addLayout(titleRow);
    m_body->setSpacing(0);
    column->addLayout(m_body);
}

void BlockingDialog::changeEvent(QEvent* event)
{
    // The constructor cannot call retranslate, as the subclass does not exist yet: the title stays
    // empty until the subclass sets it.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void BlockingDialog::closeEvent(QCloseEvent* event)
{
    // The application cannot go on without the dialog's answer: closing it is quitting.
    event->ignore();
    // quit() closes the visible windows that have no parent. A dialog built without one is among
    // them and comes back here, where the flag in quit() makes the second call return at once.
    ApplicationQuit::quit();
}

void BlockingDialog::paintEvent(QPaintEvent*)
{
    // The dialogs' surface in the theme in force: a white card in the dark theme glares.
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    // A frameless window gets no border from the window system, so fill and hairline are both
    // drawn here.
    DeskWindowShape::paint(
        painter, this,
        {DialogPanel::fill(dark), DeskPalette::hairline(dark), kRadius});
}
