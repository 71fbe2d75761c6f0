/*
 * Builds a speech bubble that first shows animated dots and then swaps them for its words. The
 * constructor creates all the labels hidden beside the dots, wraps everything in an entrance
 * animation and starts the timers; finishTyping() makes the swap, at once when motion is reduced.
 * The spec stays the source for the texts, so setTexts() and setTitle() can be called during the
 * typing phase and the swap shows the latest words.
 */
#include "features/guided_setup/widgets/zelk_bubble.h"

#include "features/guided_setup/widgets/setup_colors.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/zelk_avatar.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/theme/color_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>

namespace {
// Three dots rising and brightening in turn, 900 ms a round.
class TypingDots : public QWidget {
  public:
    TypingDots() : m_animation(new QVariantAnimation(this))
    {
        // Each dot takes a 12 px cell, 7 px of dot and 5 px of gap, which matches the step of 12
        // used when painting.
        setFixedSize(3 * (7 + 5), 22);
        m_animation->setStartValue(0.0);
        m_animation->setEndValue(1.0);
        m_animation->setDuration(900);
        m_animation->setLoopCount(-1);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
        m_animation->start();
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal t = m_animation->currentValue().toReal();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const QColor secondary = SetupColors::of(this).secondary();
        for (int i = 0; i < 3; ++i) {
            // Each dot runs 0.18 of a round behind the one before. std::fmod keeps the sign of its
            // first argument, so early in a round the result is negative and must be shifted: at t
            // = 0 the second dot gets -0.18, then 0.82.
            qreal p = std::fmod(t - 0.18 * i, 1.0);
            if (p < 0)
                p += 1;
            // A triangle wave, 0 at both ends of the round and 1 in the middle, so the loop
            // restarts without a jump. For p = 0.82, v is 0.36: the dot is raised by about 1.1 px
            // at an opacity of about 0.65.
            const qreal v = p < 0.5 ? 2 * p : 2 * (1 - p);
            painter.setBrush(withOpacity(secondary, 0.45 + 0.55 * v));
            painter.drawEllipse(QRectF(2.5 + i * 12, 7.5 - 3 * v + 1, 7, 7));
        }
    }

  private:
    QVariantAnimation* m_animation;
};
} // namespace

// The bubble's box: card colour, 6 px top-left corner, 22 px elsewhere.
class ZelkBubble::Body : public QWidget {
  protected:
    void paintEvent(QPaintEvent*) override
    {
        const SetupColors colors = SetupColors::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel centres the 1 px border of the dark theme on whole pixels. The light
        // theme gives up 3 px more at the bottom, where the shadow is drawn.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, colors.dark ? -0.5 : -3.5);
        const qreal r = 22;
        QPainterPath path;
        // Traced clockwise from just after the small top-left corner; a negative sweep in arcTo
        // turns clockwise, and each arc begins where the line before it ends.
        path.moveTo(box.left() + 6, box.top());
        path.lineTo(box.right() - r, box.top());
        path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
        path.lineTo(box.right(), box.bottom() - r);
        path.arcTo(QRectF(box.right() - 2 * r, box.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
        path.lineTo(box.left() + r, box.bottom());
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
        path.lineTo(box.left(), box.top() + 6);
        path.arcTo(QRectF(box.left(), box.top(), 12, 12), 180, -90);
        path.closeSubpath();
        // Three faint copies, each 1 px lower, build the shadow: just below the box all three
        // overlap, and 3 px down only the last one remains, so it fades out. They must come before
        // the fill, which covers them inside the box.
        if (!colors.dark)
            for (int i = 1; i <= 3; ++i)
                painter.fillPath(path.translated(0, i), withOpacity(QColor(0xFF0A2540), 0.05));
        painter.fillPath(path, colors.dark ? colors.card() : QColor(Qt::white));
        if (colors.dark)
            painter.strokePath(path, QPen(colors.border(), 1));
    }
};

ZelkBubble::ZelkBubble(Spec spec, QWidget* parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("zelkBubble"));
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->setContentsMargins(0, 0, 0, 0);
    if (m_spec.showAvatar) {
        row->addWidget(new ZelkAvatar(40), 0, Qt::AlignTop);
    } else {
        // Equals the 40 px avatar plus the row's 10 px spacing, so bubbles with and without an
        // avatar line up.
        row->addSpacing(50); // no gap is added after a spacer
    }
    m_body = new Body;
    auto* bodyColumn = new QVBoxLayout(m_body);
    // The bottom margin is 3 px larger than the top one, to make up for the strip the light
    // theme's shadow takes.
    bodyColumn->setContentsMargins(16, 12, 16, 15);
    bodyColumn->setSpacing(4);
    m_dots = new TypingDots;
    bodyColumn->addWidget(m_dots);
    if (m_spec.title) {
        m_title = new DeskLabel(*m_spec.title, DeskTextStyle(18, 800, DeskTextTone::text, {}, -0.3));
        m_title->setWrap(true);
        m_title->hide();
        bodyColumn->addWidget(m_title);
    }
    m_text = new DeskLabel(m_spec.text, DeskTextStyle(16, 600, DeskTextTone::text, {}, 0, 1.38));
    m_text->setWrap(true);
    m_text->hide();
    bodyColumn->addWidget(m_text);
    row->addWidget(m_body, 1);
    column->addLayout(row);
    m_note = new DeskLabel(m_spec.note.value_or(QString()),
                           DeskTextStyle(13, 400, DeskTextTone::muted, {}, 0, 1.4));
    m_note->setWrap(true);
    m_note->hide();
    auto* noteRow = new QHBoxLayout;
    // Starts the note 4 px to the right of the bubble's left edge, which lies at 50.
    noteRow->setContentsMargins(54, 0, 0, 0);
    noteRow->addWidget(m_note, 1);
    column->addLayout(noteRow);
    // The whole bubble comes in after its delay: it fades in while it slides up from 12 % of its height.
    auto* reveal = new EntranceReveal(inside, {.durationMs = 260, .slideFrom = QPointF(0, 0.12)});
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(reveal);

    if (SetupMotion::reduced()) {
        reveal->finish();
        finishTyping();
        return;
    }
    // Only hidden while it waits: showing it here, before it has a parent, would open it as a
    // window of its own for an instant, which takes the activation (and the keys) from the app.
    if (m_spec.delay.count() > 0) {
        hide();
        // Passing this as the context cancels the call if the bubble is destroyed during the wait.
        QTimer::singleShot(m_spec.delay, this, [this, reveal] {
            show();
            SetupMotion::play(reveal);
        });
    } else {
        SetupMotion::play(reveal);
    }
    // Counted from construction, not from the entrance: with a delay of 300 ms the words appear at
    // 820 ms.
    QTimer::singleShot(m_spec.delay + kTypingTime, this, [this] { finishTyping(); });
}

void ZelkBubble::finishTyping()
{
    // Cleared so that from now on setTexts() sets the note's visibility itself.
    m_typing = false;
    m_dots->hide();
    if (m_title)
        m_title->show();
    m_text->show();
    m_note->setVisible(m_spec.note.has_value());
}

void ZelkBubble::setTexts(const QString& text, const std::optional<QString>& note)
{
    m_spec.text = text;
    m_spec.note = note;
    m_text->setText(text);
    m_note->setText(note.value_or(QString()));
    // While the dots are showing the note must stay hidden; finishTyping() then decides from the
    // stored spec.
    if (!m_typing)
        m_note->setVisible(note.has_value());
}

void ZelkBubble::setTitle(const QString& title)
{
    m_spec.title = title;
    // The label exists only if the spec had a title; otherwise just the stored value changes and
    // nothing is displayed.
    if (m_title)
        m_title->setText(title);
}

QString ZelkBubble::text() const
{
    return m_spec.text;
}

std::optional<QString> ZelkBubble::note() const
{
    return m_spec.note;
}
