/*
 * Builds a push button whose text and spinner are child widgets in a layout, leaving QPushButton's
 * own text empty. Colours therefore go through two style sheets, one for the button and one for
 * the label, and setLook keeps them, the focus ring and the spinner in step. setBusy switches the
 * enabled state and the spinner together.
 */
#include "features/auth/widgets/entry_button.h"

#include "features/auth/widgets/entry_palette.h"
#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desk_keyboard.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/widgets/button_loading_label.h"
#include "ui/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>

EntryButton::EntryButton(const QString& label, qreal spinnerSize, QWidget* parent)
    : QPushButton(parent), m_text(new PlainLabel(label))
{
    DeskKeyboard::markMainAction(this);
    m_text->setFont(AppFonts::text(16, 600));
    m_text->setAlignment(Qt::AlignCenter);
    m_loading = new ButtonLoadingLabel(m_text, Qt::white, spinnerSize);
    auto* inside = new QHBoxLayout(this);
    inside->setContentsMargins(12, 0, 12, 0);
    inside->addWidget(m_loading, 0, Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    // A default Look sets height 52 and radius 12 but holds invalid colours, so callers give their
    // own look for those.
    setLook({});
}

void EntryButton::setLook(const Look& look)
{
    const auto css = &EntryPalette::css;
    setFixedHeight(look.height);
    DeskFocusRing::setRadius(this, look.radius);
    // The ring in the label's colour shows on any fill of the button.
    DeskFocusRing::setColorWithin(this, look.foreground);
    // The selector names the class, so the fill and radius do not spread to the child widgets. A
    // radius of half the height makes a pill, such as 28 for 56.
    setStyleSheet(QStringLiteral("EntryButton{background:%1;border:none;border-radius:%2px;}"
                                 "EntryButton:disabled{background:%3;}")
                      .arg(css(look.background))
                      .arg(look.radius)
                      .arg(css(look.disabledBackground)));
    // Disabling the button disables its children too, which is what makes the label's disabled
    // colour apply.
    m_text->setStyleSheet(QStringLiteral("QLabel{color:%1;background:transparent;}"
                                         "QLabel:disabled{color:%2;}")
                              .arg(css(look.foreground), css(look.disabledForeground)));
    m_loading->spinner()->setColor(look.foreground);
}

void EntryButton::setLabel(const QString& label)
{
    m_text->setText(label);
    // The button's own text is empty, so the accessible name has to be updated along with the
    // visible label.
    setAccessibleName(label);
}

QString EntryButton::label() const
{
    return m_text->text();
}

void EntryButton::setBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    m_loading->setLoading(busy);
}
