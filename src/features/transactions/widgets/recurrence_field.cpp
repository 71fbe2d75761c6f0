/*
 * Shows a repeat rule as a tile and lets a click replace it. The date, the rule and the
 * allow-never flag are the whole input: each setter stores one of them and calls refresh(), which
 * rewrites the badge and all texts from these fields. A click runs openPicker(), a coroutine that
 * waits for the picker, stores the confirmed rule, refreshes the tile and then emits
 * configChanged. A language change also ends in refresh(), as no text is kept outside the labels.
 */
#include "features/transactions/widgets/recurrence_field.h"

#include "core/platform/crash_hooks.h"
#include "core/utils/date_pattern.h"
#include "features/transactions/screens/widgets/recurrence_picker_sheet.h"
#include "features/transactions/utils/recurrence_helpers.h"
#include "ui/kit/desk_decoration.h"
#include "ui/kit/desk_glyph.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
// The badge square: accent-filled while a rule is set, tinted otherwise.
class Badge : public QWidget {
  public:
    explicit Badge(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(30, 30); }
    void setFilled(bool filled)
    {
        m_filled = filled;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = DeskPalette::accent();
        if (!m_filled)
            fill.setAlphaF(AppTheme::isDark(this) ? 0.22 : 0.12);
        DeskDecoration{fill, QColor(), 8}.paint(painter, QRectF(rect()));
    }

  private:
    bool m_filled = false;
};
} // namespace

// The glyph is created with m_badge as its parent, so m_badge must stay declared before
// m_badgeGlyph in the class: members are initialised in declaration order. No layout places the
// glyph; its 30 px size matches the badge, so it covers it from the corner.
RecurrenceField::RecurrenceField(const QDateTime& date, const std::optional<RecurrenceConfig>& config,
                                 bool allowNever, QWidget* parent)
    : DeskHoverable(150, parent), m_date(date), m_config(config), m_allowNever(allowNever),
      m_badge(new Badge),
      m_badgeGlyph(new DeskGlyph(QStringLiteral("repeat"), 18, DeskTextTone::accent, 30, m_badge)),
      m_title(new DeskLabel(QString(), DeskTextStyle(14, 600))),
      m_detail(new DeskLabel(QString(), DeskTextStyle(12, 500, DeskTextTone::accent))),
      m_trailing(new DeskLabel(QString(), DeskTextStyle(14, 400, DeskTextTone::muted)))
{
    setObjectName(QStringLiteral("recurrenceField"));
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(12);
    row->addWidget(m_badge, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Ignoring the width hint lets the title become narrower than its text, so it can't force the
    // tile to grow.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    texts->addWidget(m_title);
    m_detail->setWrap(true);
    m_detail->setMaximumHeight(34); // two lines at most
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    row->addWidget(new DeskGlyph(QStringLiteral("chevron_right"), 18, DeskTextTone::muted, 22), 0,
                   Qt::AlignVCenter);
    // A tap callback can't wait for a coroutine, so the task is started detached.
    setOnTap([this] { startDetached(openPicker()); });
    refresh();
}

void RecurrenceField::setDate(const QDateTime& date)
{
    m_date = date;
    refresh();
}

void RecurrenceField::setConfig(const std::optional<RecurrenceConfig>& config)
{
    m_config = config;
    refresh();
}

void RecurrenceField::setAllowNever(bool allowNever)
{
    m_allowNever = allowNever;
    refresh();
}

QString RecurrenceField::titleText() const
{
    return m_title->text();
}

QString RecurrenceField::detailText() const
{
    // isVisibleTo() asks whether the label would show if the tile did. isVisible() would be false,
    // and the text empty, as long as the tile itself is not on screen.
    return m_detail->isVisibleTo(this) ? m_detail->text() : QString();
}

QString RecurrenceField::trailingText() const
{
    return m_trailing->isVisibleTo(this) ? m_trailing->text() : QString();
}

QCoro::Task<void> RecurrenceField::openPicker()
{
    // Keeps a second click from opening another picker while one is still being waited for.
    if (m_picking)
        co_return;
    m_picking = true;
    QPointer<RecurrenceField> self = this;
    auto picking = showRecurrencePicker(this, m_allowNever, m_config, m_date);
    const std::optional<RecurrenceSelection> picked = co_await std::move(picking);
    // The tile may have been destroyed while the picker was open, so this test comes before any
    // member is touched, m_picking included.
    if (!self)
        co_return;
    // Cleared before the result is looked at, so that a dismissed picker leaves the tile clickable
    // again.
    m_picking = false;
    // Two levels of optional are at work: an empty `picked` means nothing was confirmed and the
    // rule stays, while a `picked` whose config is empty is a confirmed "never" and clears the
    // rule.
    if (!picked)
        co_return;
    m_config = picked->config;
    refresh();
    // Emitted last, so a slot that reads config() or the tile's texts finds the new rule there.
    emit configChanged(m_config);
}

void RecurrenceField::refresh()
{
    const bool french = UiLanguage::isFrench();
    const QLocale locale = UiLanguage::locale();
    m_title->setText(french ? QStringLiteral("Répéter") : QStringLiteral("Repeat"));
    static_cast<Badge*>(m_badge)->setFilled(m_config.has_value());
    m_badgeGlyph->setColor(m_config ? QColor(Qt::white) : QColor());
    QString detail;
    if (m_config) {
        detail = m_config->describe(french ? QStringLiteral("fr") : QStringLiteral("en"),
                                    m_date.toString(QStringLiteral("HH:mm")));
    } else if (m_allowNever && m_date.isValid() && isFutureDay(m_date)) {
        // Reached when no rule is set, "never" is allowed and the date is valid and on a future
        // day. Day and month swap places with the language: 5 March is written day first in French
        // and as "Mar 5" in English.
        detail = french ? QStringLiteral("Prévue le ") +
                              formatDatePattern(m_date.date(), QStringLiteral("d MMM"), locale) +
                              QStringLiteral(" : enregistrée ce jour-là")
                        : QStringLiteral("Planned for ") +
                              formatDatePattern(m_date.date(), QStringLiteral("MMM d"), locale) +
                              QStringLiteral(": recorded on that day");
    }
    m_detail->setText(detail);
    // An empty label would still take its line in the layout; hiding it also makes detailText()
    // return an empty string.
    m_detail->setVisible(!detail.isEmpty());
    m_trailing->setText(french ? QStringLiteral("Jamais") : QStringLiteral("Never"));
    m_trailing->setVisible(!m_config);
}

void RecurrenceField::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    DeskHoverable::changeEvent(event);
}

void RecurrenceField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = AppTheme::isDark(this);
    DeskDecoration look = glassControlDecoration(dark, 12);
    // lighter() takes a percentage, and a factor below 100 darkens. At half hover the dark theme
    // uses 100 + 15 = 115 and the light one 100 - int(1.5) = 99; at full hover they reach 130 and
    // 97.
    if (hoverLevel() > 0)
        look.fill = look.fill.lighter(dark ? 100 + int(30 * hoverLevel()) : 100 - int(3 * hoverLevel()));
    look.paint(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
