/*
 * Lays out a captioned one-line input on a translucent rounded box, with the error label outside
 * and below that box. The suffix and the error start hidden, and their setters show them only for
 * non-empty text. Callers reach the QLineEdit through input() to set its text or listen to its
 * signals.
 */
#include "features/transactions/screens/widgets/filled_text_field.h"

#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_label.h"
#include "ui/theme/app_theme.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {
class FilledBox : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint, so a theme change needs only a repaint. The alpha of 20 or 12 out of
        // 255 lets the background show through.
        const bool dark = AppTheme::isDark(this);
        const QColor fill = dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 12);
        DeskDecoration{fill, QColor(), 12}.paint(painter, QRectF(rect()));
    }
};
} // namespace

FilledTextField::FilledTextField(const QString& caption, QWidget* parent)
    : QWidget(parent), m_box(new FilledBox),
      m_caption(new DeskLabel(caption, DeskTextStyle(12, 500, DeskTextTone::muted))), m_input(new QLineEdit),
      m_suffix(new DeskLabel(QString(), DeskTextStyle(14, 600, DeskTextTone::muted))),
      m_error(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::text, QColor(0xFFEF4444))))
{
    // The parts are made without a parent and get one when they join the layouts of this widget
    // and of m_box.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* box = new QVBoxLayout(m_box);
    box->setContentsMargins(14, 8, 14, 8);
    box->setSpacing(2);
    // An ignored width keeps a long caption from widening the field.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    box->addWidget(m_caption);
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    deskBareInput(m_input, QString(), TextStyle{15, 500, QColor()});
    line->addWidget(m_input, 1);
    line->addWidget(m_suffix);
    m_suffix->hide();
    box->addLayout(line);
    column->addWidget(m_box);
    m_error->setWrap(true);
    m_error->hide();
    column->addWidget(m_error);
}

void FilledTextField::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void FilledTextField::setSuffix(const QString& suffix)
{
    m_suffix->setText(suffix);
    m_suffix->setVisible(!suffix.isEmpty());
}

void FilledTextField::setError(const QString& error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

QString FilledTextField::errorText() const
{
    // isVisibleTo() asks about the label relative to this field, so a set error is reported even
    // before the field itself is on screen.
    return m_error->isVisibleTo(this) ? m_error->text() : QString();
}

QString FilledTextField::caption() const
{
    return m_caption->text();
}

QString FilledTextField::text() const
{
    return m_input->text();
}
