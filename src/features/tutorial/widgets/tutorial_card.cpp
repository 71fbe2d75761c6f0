/*
 * Builds the card's widgets once and refills them for each step of the tour. setStep stores the
 * step, its position and the desktop flag, and refresh derives the texts, colours and button
 * visibility from them. The same refresh runs again after a theme, language or palette change, so
 * the stored state must be enough to redo it. Presses go out through the Actions callbacks; the
 * card does not change its own index, but waits for its owner to call setStep again. The text and
 * visibility getters read the widgets back, so they tell what refresh last set.
 */
#include "features/tutorial/widgets/tutorial_card.h"

#include "features/tutorial/utils/tutorial_desktop_wording.h"
#include "ui/kit/desk_button.h"
#include "ui/kit/desk_icon_button.h"
#include "ui/kit/desk_palette.h"
#include "ui/kit/desk_tone.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/ui_language.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// One dot per step; the current one is a 16 px pill, those reached are blue.
class TutorialCard::Dots : public QWidget {
  public:
    using QWidget::QWidget;
    // The width depends on the count, so the layout has to be told as well as the painter.
    void set(int index, int count)
    {
        m_index = index;
        m_count = count;
        updateGeometry();
        update();
    }
    // Each dot takes 6 px, the pill 10 more, with 5 px between neighbours: 3 steps give 18 + 10 +
    // 10 = 38. This must match the widths and gap in paintEvent, or the last dot is cut off.
    QSize sizeHint() const override { return {m_count * 6 + 10 + std::max(0, m_count - 1) * 5, 6}; }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor later = withOpacity(DeskTone::muted(AppTheme::isDark(this)), 0.3);
        qreal x = 0;
        const qreal y = (height() - 6) / 2.0;
        // With index 1 of 3, the shapes span 0 to 6, 11 to 27 and 32 to 38; the first two are
        // blue.
        for (int i = 0; i < m_count; ++i) {
            const qreal w = i == m_index ? 16 : 6;
            painter.setBrush(i <= m_index ? DeskPalette::accent() : later);
            painter.drawRoundedRect(QRectF(x, y, w, 6), 3, 3);
            x += w + 5;
        }
    }

  private:
    int m_index = 0;
    int m_count = 1;
};

// All three actions must be set: the buttons call them unchecked, and an empty std::function
// throws. The labels stay without text until the first setStep.
TutorialCard::TutorialCard(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("tutorialCard"));
    // Keeps clicks on the card's plain areas from its parent. The overlay takes a left release
    // inside the spotlight as "next", and the card may cover part of that spotlight.
    setAttribute(Qt::WA_NoMousePropagation);

    auto* logo = new PlainLabel;
    logo->setFixedSize(28, 28);
    logo->setAlignment(Qt::AlignCenter);
    logo->setPixmap(QPixmap(QStringLiteral(":/assets/logo/logo.png"))
                        .scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setStyleSheet(QStringLiteral("background: #E3F2FD; border-radius: 8px;"));
    m_counter = new PlainLabel;
    m_counter->setObjectName(QStringLiteral("tutorialCounter"));
    m_counter->setFont(AppFonts::text(12, 600));
    m_skip = new DeskButton({.onPressed = [this] { m_actions.skip(); }});
    m_skip->setObjectName(QStringLiteral("tutorialSkip"));

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(logo);
    top->addWidget(m_counter);
    top->addStretch();
    top->addWidget(m_skip);

    m_title = new PlainLabel;
    m_title->setObjectName(QStringLiteral("tutorialTitle"));
    m_title->setFont(AppFonts::text(18, 700));
    m_title->setWordWrap(true);
    m_body = new PlainLabel;
    m_body->setObjectName(QStringLiteral("tutorialBody"));
    m_body->setFont(AppFonts::text(14));
    m_body->setWordWrap(true);

    m_dots = new Dots;
    m_previous =
        new DeskIconButton(QStringLiteral("arrow_back"), QString(), [this] { m_actions.previous(); });
    m_previous->setObjectName(QStringLiteral("tutorialPrevious"));
    m_next = new DeskButton({.onPressed = [this] { m_actions.next(); }, .primary = true});
    m_next->setObjectName(QStringLiteral("tutorialNext"));

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    bottom->addWidget(m_dots);
    bottom->addStretch();
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);

    // The widgets above were made without a parent; installing this layout and adding the two rows
    // to it makes them children of the card, which then deletes them.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(0);
    column->addLayout(top);
    column->addSpacing(14);
    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_body);
    column->addSpacing(18);
    column->addLayout(bottom);
    // Its palette is its overlay's, which a theme switch does not always reach.
    connect(&ThemeFollow::instance(), &ThemeFollow::switched, this, &TutorialCard::refresh);
}

// The index counts from 0. The step is copied, so the caller's need not outlive the call.
void TutorialCard::setStep(const TutorialStep& step, int index, int count, bool desktop)
{
    m_step = step;
    m_index = index;
    m_count = count;
    m_desktop = desktop;
    refresh();
}

void TutorialCard::refresh()
{
    const bool french = UiLanguage::isFrench();
    const bool dark = AppTheme::isDark(this);
    // With 5 steps, index 4 is the last. A count of 0 also gives true, so skip is hidden then.
    const bool last = m_index >= m_count - 1;
    const auto wording = [this](const QString& text) {
        return m_desktop ? tutorialDesktopWording(text) : text;
    };

    m_counter->setText(QStringLiteral("%1 / %2").arg(m_index + 1).arg(m_count));
    m_title->setText(wording(m_step.title.of(french)));
    m_body->setText(wording(m_step.body.of(french)));
    // Starts from the label's own palette so that only the text colour changes. Colours are set on
    // the labels, not on the card, whose own PaletteChange would call refresh again.
    QPalette muted = m_counter->palette();
    muted.setColor(QPalette::WindowText, DeskTone::muted(dark));
    m_counter->setPalette(muted);
    m_body->setPalette(muted);
    QPalette main = m_title->palette();
    main.setColor(QPalette::WindowText, DeskTone::text(dark));
    m_title->setPalette(main);

    m_skip->setLabel(UiLanguage::text(QStringLiteral("skip_2")));
    // On the last step the next button already ends the tour, so skip goes.
    m_skip->setVisible(!last);
    m_previous->setToolTip(UiLanguage::text(QStringLiteral("previous")));
    // The button shows only an icon, so screen readers need a name; it reuses the translated
    // tooltip.
    m_previous->setAccessibleName(m_previous->toolTip());
    m_previous->setVisible(m_index > 0);
    m_next->setLabel(UiLanguage::text(last ? QStringLiteral("done_2") : QStringLiteral("next_2")));
    m_dots->set(m_index, m_count);
    update();
}

QString TutorialCard::counterText() const
{
    return m_counter->text();
}
QString TutorialCard::titleText() const
{
    return m_title->text();
}
QString TutorialCard::bodyText() const
{
    return m_body->text();
}
QString TutorialCard::nextLabel() const
{
    return m_next->label();
}
bool TutorialCard::hasSkip() const
{
    // Uses isHidden, not isVisible: it tells what refresh chose even while the card itself is not
    // on screen.
    return !m_skip->isHidden();
}
bool TutorialCard::hasPrevious() const
{
    return !m_previous->isHidden();
}

void TutorialCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
        refresh();
}

void TutorialCard::paintEvent(QPaintEvent*)
{
    const bool dark = AppTheme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that a 1 px outline, centred on its path, fills whole pixels and
    // stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A soft shadow: a few widening translucent outlines around the card.
    for (int i = 1; i <= 3; ++i) {
        painter.setPen(QPen(QColor(0, 0, 0, 14), i * 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, kRadius, kRadius);
    }
    // The body is painted last, covering the inner half of the shadow strokes. Only the dark theme
    // gets an outline.
    painter.setPen(dark ? QPen(QColor(0xFF2A2A2E), 1) : QPen(Qt::NoPen));
    painter.setBrush(dark ? QColor(0xFF111114) : QColor(Qt::white));
    painter.drawRoundedRect(box, kRadius, kRadius);
}
