/*
 * Stacks a title, a card of rows and a footer in one column. Rows given at construction and rows
 * added later both pass through `addRow`, which puts the dividers in, so the card looks the same
 * either way. The card and the dividers ask for the theme each time they paint and store no
 * colours. `setTexts` changes only the two labels and whether their boxes show.
 */
#include "ui/kit/desk_settings_group.h"

#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr qreal kRadius = 12;

class Card : public QWidget {
  public:
    Card()
    {
        setObjectName(QStringLiteral("deskSettingsCard"));
        setProperty("deskClipRadius", kRadius);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const bool dark = AppTheme::isDark(this);
        QPainter painter(this);
        DeskDecoration{DeskSettingsGroup::fill(dark), DeskPalette::hairline(dark), kRadius}.paint(painter,
                                                                                                  rect());
    }
};

// The line between two rows, from 44 px (under the texts) to 16 px short of the right side, so
// that it stays inside the card instead of meeting its border.
class Divider : public QWidget {
  public:
    Divider()
    {
        setFixedHeight(1);
        // The line is no target of its own: mouse events on it go to what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // In a card 400 px wide the line runs from 44 to 384, so it is 340 px long.
        painter.fillRect(rect().adjusted(44, 0, -16, 0), DeskPalette::hairline(AppTheme::isDark(this)));
    }
};
} // namespace

// `m_card` has to stay declared before `m_cardLayout`: members are initialised in the order of
// their declaration, and the layout is built on the card.
DeskSettingsGroup::DeskSettingsGroup(Spec spec, QWidget* parent)
    : QWidget(parent), m_title(new DeskLabel(spec.title, {12, 600, DeskTextTone::muted})),
      m_footer(new DeskLabel(spec.footer, {12, 400, DeskTextTone::muted, QColor(), 0, 1.4})),
      m_card(new Card), m_cardLayout(new QVBoxLayout(m_card))
{
    setObjectName(QStringLiteral("deskSettingsGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);
    // Title and footer sit in boxes of their own, which take no room while hidden.
    m_titleBox = new QWidget;
    auto* titleBox = new QVBoxLayout(m_titleBox);
    titleBox->setContentsMargins(4, 0, 4, 6);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    titleBox->addWidget(m_title);
    column->addWidget(m_titleBox);
    // Comes after the box joined the column, which gave it a parent; showing a widget without a
    // parent would open it as a window.
    m_titleBox->setVisible(!spec.title.isEmpty());
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(0);
    column->addWidget(m_card);
    m_footerBox = new QWidget;
    auto* footerBox = new QVBoxLayout(m_footerBox);
    footerBox->setContentsMargins(4, 6, 4, 0);
    m_footer->setWrap(true);
    footerBox->addWidget(m_footer);
    column->addWidget(m_footerBox);
    m_footerBox->setVisible(!spec.footer.isEmpty());
    for (QWidget* row : spec.children)
        addRow(row);
}

QColor DeskSettingsGroup::fill(bool dark)
{
    return whiteAt(dark ? 0.05 : 0.72);
}

void DeskSettingsGroup::addRow(QWidget* row)
{
    // The line goes before each row but the first, so three rows get two lines and none trails at
    // the end. `m_rows` holds the rows alone, without the dividers.
    if (!m_rows.isEmpty())
        m_cardLayout->addWidget(new Divider);
    m_cardLayout->addWidget(row);
    m_rows.append(row);
}

void DeskSettingsGroup::setTexts(const QString& title, const QString& footer)
{
    m_title->setText(title);
    m_titleBox->setVisible(!title.isEmpty());
    m_footer->setText(footer);
    m_footerBox->setVisible(!footer.isEmpty());
}
