/*
 * Wraps a subtree and switches it between the white-on-blue look and the ambient one. follow()
 * finds the enclosing DesktopLayout and subscribes to its changes, then apply() works out the
 * palette and, if it differs from the one in use, restyles the subtree and emits lookChanged.
 * Theme switches and layout changes go straight to apply(); reparenting and showing go through
 * follow(), since the enclosing layout itself may be another one by then.
 */
#include "features/auth/widgets/entry_theme.h"

#include "ui/kit/desk_focus_ring.h"
#include "ui/kit/desktop_layout.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/theme_follow.h"

#include <QEvent>
#include <QVBoxLayout>

EntryTheme::EntryTheme(QWidget* child, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("entryTheme"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    // This already runs apply() once, so the first lookChanged goes out before anyone can connect
    // to it. Users of the class have to read entryPalette() themselves for the initial look.
    follow();
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &EntryTheme::apply);
}

QString EntryTheme::onBlueStyleSheet()
{
    const auto css = &EntryPalette::css;
    const QColor pale(0xFFFFD6D6);
    QString sheet;
    sheet += QStringLiteral("QLabel{color:white;background:transparent;}");
    sheet += QStringLiteral("QLineEdit{background:%1;color:white;border:1px solid %2;border-radius:12px;"
                            "padding:13px 14px;selection-background-color:%3;selection-color:white;"
                            "font-size:16px;}")
                 .arg(css(whiteAt(0.12)), css(whiteAt(0.28)), css(whiteAt(0.3)));
    // The focus border is 1 px thicker and the padding 1 px smaller, so the text does not jump: 1
    // + 13 and 2 + 12 both make 14 px at the top.
    sheet += QStringLiteral("QLineEdit:focus{border:2px solid white;padding:12px 13px;}");
    sheet += QStringLiteral("QLineEdit:disabled{color:%1;}").arg(css(whiteAt(0.6)));
    sheet += QStringLiteral("QLineEdit[error=\"true\"]{border:1px solid %1;}"
                            "QLineEdit[error=\"true\"]:focus{border:2px solid %1;padding:12px 13px;}")
                 .arg(css(pale));
    sheet += QStringLiteral("QPushButton[variant=\"text\"]{color:white;background:transparent;border:none;"
                            "padding:8px 12px;font-size:14px;}"
                            "QPushButton[variant=\"text\"]:disabled{color:%1;}")
                 .arg(css(whiteAt(0.6)));
    return sheet;
}

bool EntryTheme::event(QEvent* event)
{
    // ParentChange reaches only the widget that is itself reparented. When an ancestor is moved,
    // the new surroundings are picked up at the next Show.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        follow();
    return QWidget::event(event);
}

void EntryTheme::follow()
{
    DesktopLayout* scope = DesktopLayout::find(this);
    if (scope != m_scope) {
        // Drops only the links from the old layout to this object. If that layout was destroyed,
        // the QPointer is null and Qt has already removed the connection.
        if (m_scope)
            disconnect(m_scope, nullptr, this, nullptr);
        m_scope = scope;
        if (m_scope)
            connect(m_scope, &DesktopLayout::changed, this, &EntryTheme::apply);
    }
    apply();
}

void EntryTheme::apply()
{
    const bool onBlue = m_scope && m_scope->isEntryLayout();
    const EntryPalette next =
        onBlue ? EntryPalette::onBlueSurface() : EntryPalette::plain(AppTheme::isDark(this));
    // m_palette starts as the plain light set, so without the flag a first run in the light theme
    // would look unchanged and emit nothing.
    if (m_appliedOnce && next == m_palette)
        return;
    // The state is stored before the signal, because slots of lookChanged read isOnBlue() and
    // entryPalette().
    m_appliedOnce = true;
    m_onBlue = onBlue;
    m_palette = next;
    // The accent ring would melt into the blue: the keyboard's focus shows in the surface's own accent.
    DeskFocusRing::setColorWithin(this, onBlue ? next.accent : QColor());
    if (onBlue) {
        QPalette colours = palette();
        for (const auto role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            colours.setColor(role, Qt::white);
        colours.setColor(QPalette::PlaceholderText, whiteAt(0.6));
        colours.setColor(QPalette::Highlight, whiteAt(0.3));
        colours.setColor(QPalette::HighlightedText, Qt::white);
        setPalette(colours);
        setStyleSheet(onBlueStyleSheet());
    } else {
        // A default palette and an empty sheet remove the overrides, so the subtree inherits from
        // its surroundings again.
        setPalette(QPalette());
        setStyleSheet(QString());
    }
    emit lookChanged();
}
