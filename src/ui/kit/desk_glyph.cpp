/*
 * Paints one icon in a fixed square, working out its colour at each paint from the tone or a fixed
 * colour. The setters only store values and ask for a repaint.
 */
#include "ui/kit/desk_glyph.h"

#include "ui/kit/desk_fixed_surface.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QPainter>
#include <cmath>

DeskGlyph::DeskGlyph(const QString& name, qreal size, DeskTextTone tone, int box, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_tone(tone)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const int side = box > 0 ? box : int(std::ceil(size));
    setFixedSize(side, side);
}

void DeskGlyph::setName(const QString& name)
{
    m_name = name;
    update();
}

void DeskGlyph::setTone(DeskTextTone tone)
{
    m_tone = tone;
    update();
}

void DeskGlyph::setColor(const QColor& color)
{
    m_color = color;
    m_onOwnWash = false;
    update();
}

void DeskGlyph::setColorOnOwnWash(const QColor& color)
{
    setColor(color);
    // setColor clears the flag, so it is set afterwards; the repaint is only queued and still sees
    // it.
    m_onOwnWash = true;
}

QColor DeskGlyph::colorFor(bool dark) const
{
    DeskTextStyle style(m_size, 400, m_tone, m_color);
    style.onOwnWash = m_onOwnWash;
    // A fixed colour off its own wash goes through the icon tones; the other cases go through the
    // text style.
    const QColor themed =
        m_color.isValid() && !m_onOwnWash ? AppTheme::iconTone(m_color, dark) : style.colorFor(dark);
    return DeskFixedSurface::shownColor(this, m_color, themed);
}

void DeskGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    MaterialIcons::paint(painter, rect(), m_name, colorFor(AppTheme::isDark(this)), m_size);
}
