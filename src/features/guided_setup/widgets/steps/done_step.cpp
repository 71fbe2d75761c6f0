/*
 * Builds the closing page once, from the state given to the constructor; render is empty, so later
 * changes don't reach it. From top to bottom it stacks the animation, the title, the message and
 * the totals, with growing delays so that they appear in turn. Celebration draws its whole scene
 * from one number, m_ms, the time elapsed: the timeline moves it and paintEvent works out each
 * shape from it.
 */
#include "features/guided_setup/widgets/steps/done_step.h"

#include "features/guided_setup/utils/setup_amounts.h"
#include "features/guided_setup/utils/setup_texts.h"
#include "features/guided_setup/widgets/setup_motion.h"
#include "features/guided_setup/widgets/setup_surface.h"
#include "features/guided_setup/widgets/zelk_avatar.h"
#include "features/guided_setup/widgets/zelk_bubble.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/widgets/flow_layout.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

namespace {
// Rings, confetti and the check badge, played once on one timeline.
class Celebration : public QWidget {
  public:
    static constexpr int kSide = 168;
    // Long enough for the slowest part: the second ring starts at 460 ms and lasts 900, so it ends
    // at 1360.
    static constexpr int kLengthMs = 1400;

    Celebration() : m_timeline(new QVariantAnimation(this)), m_avatar(new ZelkAvatar(46, this))
    {
        setFixedSize(kSide, kSide);
        // The 46 px avatar sits 18 px from the right and bottom edges: its corner is at 168 - 18 -
        // 46 = 104.
        m_avatar->move(kSide - 18 - 46, kSide - 18 - 46);
        m_avatar->hide();
        m_timeline->setStartValue(0.0);
        m_timeline->setEndValue(double(kLengthMs));
        m_timeline->setDuration(kLengthMs);
        // The value runs from 0 to 1400 in 1400 ms, with the default linear curve, so it reads as
        // elapsed milliseconds.
        connect(m_timeline, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_ms = v.toReal();
            m_avatar->setVisible(m_ms >= 500);
            update();
        });
        // With reduced motion the end of the timeline is shown directly: rings and confetti are
        // over, and the badge and avatar are in place.
        if (SetupMotion::reduced()) {
            m_ms = kLengthMs;
            m_avatar->show();
        } else {
            m_timeline->start();
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(kSide / 2.0, kSide / 2.0);
        // Share of a phase already played, held between 0 and 1: for a start of 200 and a length
        // of 900, 650 ms gives 0.5.
        const auto progress = [this](qreal start, qreal length) {
            return qBound(0.0, (m_ms - start) / length, 1.0);
        };
        for (int i = 0; i < 2; ++i) {
            const qreal t = progress(200 + 260 * i, 900);
            if (t <= 0 || t >= 1)
                continue;
            // The radius grows from 41.6 to 83.2 px, just under the 84 px from centre to edge,
            // while the ring fades out.
            const qreal scale = 0.8 + 0.8 * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
            painter.setPen(QPen(withOpacity(SetupColors::accent(), 0.35 * (1 - t)), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, 52 * scale, 52 * scale);
        }
        static const QColor colours[] = {QColor(0xFF0A66C2), QColor(0xFF38BDF8), QColor(0xFF22C55E),
                                         QColor(0xFFF59E0B), QColor(0xFFEC4899)};
        for (int i = 0; i < 14; ++i) {
            const qreal move = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress(180, 700));
            // The pieces fly out from 180 to 880 ms and fade from 630 to 1130, so the fade starts
            // during the flight.
            const qreal fade = 1 - progress(180 + 450, 500);
            if (m_ms < 180 || fade <= 0)
                continue;
            const qreal a = 2 * M_PI * i / 14;
            // Each piece moves and turns the painter; without save and restore the shifts would
            // add up from one to the next.
            painter.save();
            painter.translate(centre + QPointF(78 * std::cos(a), 78 * std::sin(a)) * move);
            painter.rotate(qRadiansToDegrees(0.7 * i));
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(colours[i % 5], fade));
            if (i % 2 == 0)
                painter.drawEllipse(QPointF(0, 0), 4, 4);
            else
                painter.drawRoundedRect(QRectF(-2.5, -6, 5, 12), 2, 2);
            painter.restore();
        }
        // OutElastic goes above 1 before it settles, so the badge swells past its final 52 px
        // radius and springs back.
        const qreal grow = QEasingCurve(QEasingCurve::OutElastic).valueForProgress(progress(0, 650));
        const qreal scale = 0.3 + 0.7 * grow;
        // Set after the rings and confetti, so the 200 ms fade-in touches only the badge, its
        // shadow and the check.
        painter.setOpacity(progress(0, 200));
        const qreal r = 52 * scale;
        const QRectF badge(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        QLinearGradient fill(badge.topLeft(), badge.bottomRight());
        fill.setColorAt(0, SetupColors::accent());
        fill.setColorAt(1, SetupColors::accentEnd());
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(SetupColors::accent(), 0.2));
        // The faint copy 8 px lower is drawn first, so the badge covers all but its lower edge.
        painter.drawEllipse(badge.translated(0, 8));
        painter.setBrush(fill);
        painter.drawEllipse(badge);
        MaterialIcons::paint(painter, badge, QStringLiteral("check"), Qt::white, 58 * scale);
    }

  private:
    QVariantAnimation* m_timeline;
    ZelkAvatar* m_avatar;
    qreal m_ms = 0;
};
} // namespace

DoneStep::DoneStep(std::shared_ptr<GuidedSetupController> setup, QString lang, bool embedded,
                   std::function<void()> onFinish, const GuidedSetupState& state, QWidget* parent)
    : SetupStepView(std::move(setup), std::move(lang), parent), m_embedded(embedded)
{
    setObjectName(QStringLiteral("doneStep"));
    content()->addSpacing(8);
    content()->addWidget(new Celebration, 0, Qt::AlignHCenter);
    content()->addSpacing(22);
    auto* title = new DeskLabel(text("all_set"), DeskTextStyle(30, 800, DeskTextTone::text, {}, -0.8));
    title->setAlignment(Qt::AlignCenter);
    auto* titleReveal =
        new EntranceReveal(title, {.delayMs = 250, .durationMs = 350, .slideFrom = QPointF(0, 0.3)});
    SetupMotion::play(titleReveal);
    content()->addWidget(titleReveal);
    content()->addSpacing(18);
    m_bubble = new ZelkBubble({.text = SetupTexts::doneMessage(embedded, state.createdCount(), this->lang()),
                               .delay = std::chrono::milliseconds(450)});
    content()->addWidget(m_bubble);
    // Only entries with the status created count; if there are none, the totals block is left out.
    QList<SetupEntry> created;
    for (const SetupEntry& entry : state.entries)
        if (entry.status == SetupEntryStatus::created)
            created.append(entry);
    if (!created.isEmpty()) {
        content()->addSpacing(18);
        auto* totals = new QWidget;
        auto* flow = new FlowLayout(8, Qt::AlignHCenter, totals);
        for (const auto& [devise, total] : setupTotals(created)) {
            auto* chip = new SetupSurface(14, [](const SetupColors& colors) {
                return SetupSurface::Look{colors.card(), QColor(), 0, true};
            });
            chip->setObjectName(QStringLiteral("setupTotal"));
            const QString label = formatSetupAmount(total) + u' ' + devise;
            chip->setProperty("text", label);
            auto* row = new QHBoxLayout(chip);
            row->setContentsMargins(14, 8, 14, 10);
            row->addWidget(new DeskLabel(label, DeskTextStyle(15, 800)));
            flow->addWidget(chip);
        }
        auto* reveal = new EntranceReveal(totals, {.delayMs = 1200, .durationMs = 300, .slideFrom = {}});
        SetupMotion::play(reveal);
        content()->addWidget(reveal);
    }
    actions()->set(
        {.primaryLabel = embedded ? text("done_2") : text("let_s_go"), .onPrimary = std::move(onFinish)});
}

void DoneStep::render(const GuidedSetupState&) {}

QString DoneStep::message() const
{
    return m_bubble->text();
}
