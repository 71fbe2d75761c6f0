/*
 * Lays out a glyph, a bare line edit and a clear button on a card surface. Typing, `clear` and
 * text set through `edit()` reach the caller by one path, the edit's textChanged signal, which
 * also shows or hides the clear button. An event filter on the edit changes the surface's border
 * with the focus.
 */
#include "features/guided_setup/widgets/setup_search_field.h"

#include "ui/kit/desk_bare_input.h"
#include "ui/kit/desk_glyph.h"
#include "ui/theme/material_icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

SetupSearchField::SetupSearchField(const QString& hint, std::function<void(const QString&)> onChanged,
                                   QWidget* parent)
    : SetupSurface(14, SetupSurface::card, parent), m_edit(new QLineEdit), m_clear(new QToolButton),
      m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("setupSearchField"));
    setFixedHeight(48);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 8, 0);
    row->setSpacing(10);
    row->addWidget(new DeskGlyph(QStringLiteral("search"), 20, DeskTextTone::muted));
    deskBareInput(m_edit, hint, TextStyle{15, 400, {}});
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setIcon(MaterialIcons::icon(QStringLiteral("close"), QColor(0xFF9E9E9E), 18));
    m_clear->hide();
    row->addWidget(m_clear);
    connect(m_edit, &QLineEdit::textChanged, this, &SetupSearchField::changed);
    connect(m_clear, &QToolButton::clicked, this, &SetupSearchField::clear);
}

void SetupSearchField::clear()
{
    // Reports through textChanged like any edit, so clearing an already empty field reports
    // nothing.
    m_edit->clear();
}

void SetupSearchField::changed(const QString& text)
{
    m_clear->setVisible(!text.isEmpty());
    if (m_onChanged)
        m_onChanged(text);
}

bool SetupSearchField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        // The look gets its colours when it is called, so the lambda captures the focus flag
        // alone.
        setLook([focused](const SetupColors& colors) {
            Look look = SetupSurface::card(colors);
            if (focused) {
                look.border = colors.tone(SetupColors::accent());
                look.borderWidth = 1.5;
            }
            return look;
        });
    }
    // Focus events are only watched here; the base class's answer decides whether the edit gets
    // them.
    return SetupSurface::eventFilter(watched, event);
}
