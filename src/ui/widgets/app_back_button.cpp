/*
 * Asks the navigator found from the widget whether it can go back, and sets size, focus, cursor
 * and tooltip from the answer. The answer is kept in m_shown, which the click handler and the
 * painting both check, and is renewed when the button is shown, moved to another parent or the
 * language changes.
 */
#include "ui/widgets/app_back_button.h"

#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/page_navigator.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QPainter>

namespace {
constexpr int kSide = 40;
}

AppBackButton::AppBackButton(QColor color, QWidget* parent) : QAbstractButton(parent), m_color(color)
{
    setObjectName(QStringLiteral("appBackButton"));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Looked up again at each click, since the button may have moved to another navigator's
        // page.
        if (PageNavigator* navigator = PageNavigator::of(this); navigator && m_shown)
            navigator->maybePop();
    });
    follow();
}

void AppBackButton::follow()
{
    const PageNavigator* navigator = PageNavigator::of(this);
    m_shown = navigator && navigator->canPop();
    // Zero size rather than hide(): an explicitly hidden widget gets no Show event when its page
    // appears, so it would not ask the navigator again.
    setFixedSize(m_shown ? QSize(kSide, kSide) : QSize(0, 0));
    setFocusPolicy(m_shown ? Qt::TabFocus : Qt::NoFocus);
    setCursor(m_shown ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const QString tooltip = UiLanguage::isFrench() ? QStringLiteral("Retour") : QStringLiteral("Back");
    setToolTip(m_shown ? tooltip : QString());
    setAccessibleName(tooltip);
}

bool AppBackButton::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    // The navigator is searched from this widget, so a new parent can mean another navigator or
    // none.
    case QEvent::ParentChange:
    case QEvent::LanguageChange:
        follow();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void AppBackButton::paintEvent(QPaintEvent*)
{
    if (!m_shown)
        return;
    QPainter painter(this);
    // Without a colour of its own the arrow takes the text colour at paint time, and so follows
    // the theme.
    const QColor color = m_color.isValid() ? m_color : DeskPalette::text(AppTheme::isDark(this));
    const AppTheme::ActionIconTheme& icon = AppTheme::actionIconTheme();
    MaterialIcons::paint(painter, rect(), icon.backIcon, color, icon.size);
}
