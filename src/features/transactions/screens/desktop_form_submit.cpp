/*
 * Shows a submit button beside a hint, with the button's state derived from two inputs: the
 * handler and the loading flag. setOnPressed() and setLoading() store their input and call
 * refresh(), which alone decides enabling, cursor, spinner and colours. A click runs the handler
 * only when not loading. The button paints just its background; the label and spinner are child
 * widgets laid out on top.
 */
#include "features/transactions/screens/desktop_form_submit.h"

#include "ui/kit/desk_keyboard.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/button_loading_label.h"
#include "ui/widgets/ui_language.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {
class SubmitButton : public QAbstractButton {
  public:
    explicit SubmitButton(QWidget* parent = nullptr) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("formSubmitButton"));
        setFixedHeight(38);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // The width follows the inner layout's hint plus 40 and never drops below 140: a hint of 80
    // gives 120 and so 140, while 130 gives 170.
    QSize sizeHint() const override
    {
        const QLayout* inner = layout();
        const int content = inner ? inner->sizeHint().width() : 80;
        return {qMax(140, content + 40), 38};
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = AppTheme::isDark(this);
        QColor fill = DeskPalette::accent();
        // The disabled case comes first, so a disabled button does not react to the pointer.
        if (!isEnabled())
            fill = dark ? QColor(255, 255, 255, 31) : QColor(0xFFE0E0E0);
        else if (underMouse())
            fill = fill.lighter(108);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};
} // namespace

DesktopFormSubmit::DesktopFormSubmit(const QString& label, QWidget* parent)
    : QWidget(parent), m_hint(new DeskLabel(QString(), DeskTextStyle(12, 400, DeskTextTone::muted))),
      m_button(new SubmitButton), m_label(new DeskLabel(label, DeskTextStyle(14, 600)))
{
    DeskKeyboard::markMainAction(m_button);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 12, 0, 0);
    row->setSpacing(12);
    m_hint->setObjectName(QStringLiteral("formSubmitHint"));
    row->addWidget(m_hint, 1);
    m_label->setObjectName(QStringLiteral("formSubmitLabel"));
    m_label->setAlignment(Qt::AlignCenter);
    m_content = new ButtonLoadingLabel(m_label, Qt::white, 16);
    auto* inner = new QHBoxLayout(m_button);
    inner->setContentsMargins(20, 0, 20, 0);
    inner->addWidget(m_content);
    row->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_loading)
            return;
        // The handler is called through a local copy, so it may itself call setOnPressed() without
        // destroying the function that is still running. An empty handler is skipped.
        if (const std::function<void()> onPressed = m_onPressed)
            onPressed();
    });
    // No handler is set yet, so the button starts disabled and stays so until setOnPressed()
    // receives one.
    refresh();
}

void DesktopFormSubmit::setLabel(const QString& label)
{
    m_label->setText(label);
    // The button's size hint depends on the label, so the layout has to be told to ask for it
    // again.
    m_button->updateGeometry();
}

QString DesktopFormSubmit::label() const
{
    return m_label->text();
}

// Passing an empty function is the way to disable the button, as refresh() treats a lacking
// handler as not enabled.
void DesktopFormSubmit::setOnPressed(std::function<void()> onPressed)
{
    m_onPressed = std::move(onPressed);
    refresh();
}

void DesktopFormSubmit::setLoading(bool loading)
{
    m_loading = loading;
    refresh();
}

bool DesktopFormSubmit::isButtonEnabled() const
{
    return m_button->isEnabled();
}

bool DesktopFormSubmit::showsSpinner() const
{
    return m_content->isLoading();
}

void DesktopFormSubmit::refresh()
{
    // With a handler, setLoading(true) disables the button and setLoading(false) enables it again;
    // without one it stays disabled either way.
    const bool enabled = !m_loading && bool(m_onPressed);
    m_button->setEnabled(enabled);
    m_button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_content->setLoading(m_loading);
    const bool dark = AppTheme::isDark(this);
    const QColor text =
        enabled || m_loading ? QColor(Qt::white) : (dark ? QColor(0xFF9E9E9E) : QColor(0xFF616161));
    m_label->setTextStyle(DeskTextStyle(14, 600, DeskTextTone::text, text));
    m_hint->setText(UiLanguage::text(QStringLiteral("esc_to_cancel")));
    m_button->update();
}

void DesktopFormSubmit::changeEvent(QEvent* event)
{
    // The palette matters because refresh() picks colours by dark or light theme. A language
    // change renews only the hint here; the button's text comes from the owner through setLabel().
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        refresh();
    QWidget::changeEvent(event);
}
