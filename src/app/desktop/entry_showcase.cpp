/*
 * Builds the brand panel and paints its gradient background. The constructor creates the widget
 * tree once with mostly empty labels, then hands over to two passes that can run again at any
 * time: retranslate() fills in the texts and relayout() applies sizes and margins. A language
 * change repeats the first pass, a resize or a new left inset the second. The animated parts are
 * kept together in m_entrance, so that showing, finishing and relayout treat them as one group.
 */
#include "app/desktop/entry_showcase.h"

#include "core/localization/text_tables.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/providers/biometrics_available_provider.h"
#include "ui/kit/entrance_reveal.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/color_opacity.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/motion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVBoxLayout>
#include <array>

namespace {
const QColor kBrandTop(0xFF0A66C2);
const QColor kBrandBottom(0xFF0B4F99);

struct Feature {
    const char* icon;
    const char* key;
};
// The order here is the order on screen, and retranslate() pairs entry i with m_features[i]. The
// lock entry's key is also compared literally in retranslate(), so both places must change
// together.
constexpr std::array<Feature, 4> kFeatures{{
    {"bolt", "log_an_expense_in_seconds"},
    {"donut_large", "budgets_and_goals_tracked_day_by_day"},
    {"forum", "zelk_answers_your_questions_about_your_money"},
    {"lock", "your_data_protected_by_a_passcode_or_touch_i"},
}};

// The label comes back without a parent, so the caller must put it in a layout or a wrapper that
// takes it. Mouse events pass through it to whatever lies beneath.
QLabel* label(const QFont& font, const QColor& color)
{
    auto* l = new PlainLabel;
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The white disc with the logo.
class LogoDisc : public QWidget {
  public:
    LogoDisc() : m_logo(QStringLiteral(":/assets/logo/logo.png")) { setFixedSize(36, 36); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(rect());
        QPainterPath clip;
        // The image is clipped to a circle 3 px inside the disc, 30 px across out of 36, which
        // leaves a white rim around it.
        clip.addEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        p.setClipPath(clip);
        p.drawImage(QRectF(rect()).adjusted(3, 3, -3, -3), m_logo);
    }

  private:
    QImage m_logo;
};

class FeatureIcon : public QWidget {
  public:
    explicit FeatureIcon(const QString& icon) : m_icon(icon) { setFixedSize(36, 36); }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(whiteAt(0.14), 1));
        p.setBrush(whiteAt(0.12));
        // The half-pixel inset centres the 1 px outline on a pixel row, so it stays crisp and
        // inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        MaterialIcons::paint(p, rect(), m_icon, Qt::white, 19);
    }

  private:
    QString m_icon;
};

// Six overlapping round photos, each drawn above the previous one.
class CommunityPhotos : public QWidget {
  public:
    CommunityPhotos()
    {
        // Each photo is 36 px wide and starts 26 px after the one before: the sixth starts at 5 *
        // 26 = 130 and ends at 166, the full width.
        setFixedSize(166, 36);
        // The number is padded to two digits, giving collage_01.jpg to collage_06.jpg.
        for (int i = 1; i <= 6; ++i)
            m_photos.append(
                QImage(QStringLiteral(":/assets/login-collage/collage_%1.jpg").arg(i, 2, 10, QChar(u'0'))));
    }

  protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < m_photos.size(); ++i) {
            const QRectF circle(i * 26, 0, 36, 36);
            QPainterPath clip;
            clip.addEllipse(circle);
            // The clip has to be dropped before the ring and the next photo are drawn, or both
            // would be cut to this circle.
            p.save();
            p.setClipPath(clip);
            p.drawImage(circle, m_photos[i]);
            p.restore();
            p.setPen(QPen(QColor(0xFF0A5BAE), 2));
            p.setBrush(Qt::NoBrush);
            // With a 2 px pen, an inset of 1 keeps the ring's outer edge on the photo's own edge,
            // so it covers the photo's rim and parts it from its neighbour.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
    }

  private:
    QList<QImage> m_photos;
};

// Takes the date from the platform clock in that clock's own time zone, and from the system when
// no clock is registered.
QDate today()
{
    const auto clock = Platform::current().clock;
    return clock ? clock->now().toTimeZone(clock->timeZone()).date() : QDate::currentDate();
}
} // namespace

EntryShowcase::EntryShowcase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("entryShowcase"));
    // Qt no longer clears the background before painting, so paintEvent() must cover the whole
    // rectangle; its gradient fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    // Without this the layout would force its own minimum size on the widget, against the zero
    // minimumSizeHint().
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);

    auto* brand = new QHBoxLayout;
    brand->setSpacing(0);
    brand->addWidget(new LogoDisc);
    brand->addSpacing(12);
    QFont nameFont = AppFonts::text(22, 800);
    nameFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    auto* name = label(nameFont, Qt::white);
    name->setText(QStringLiteral("Zelk"));
    brand->addWidget(name);
    brand->addStretch(1);
    m_layout->addLayout(brand);
    // This stretch and the equal one after the block share the spare height, which centres the
    // block between the brand row and the community row.
    m_layout->addStretch(1);

    auto* block = new QWidget;
    block->setMaximumWidth(520);
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    m_headline = label(AppFonts::text(52, 800), Qt::white);
    m_headline->setObjectName(QStringLiteral("showcaseHeadline"));
    m_pitch = label(AppFonts::text(17, 400), whiteAt(0.82));
    m_pitch->setObjectName(QStringLiteral("showcasePitch"));
    m_pitch->setWordWrap(true);
    // Markup of the app's own, around its escaped texts.
    m_headline->setTextFormat(Qt::RichText);
    m_pitch->setTextFormat(Qt::RichText);
    auto* headline = new EntranceReveal(m_headline, {0, 500, QPointF(0, 0.08), QEasingCurve::OutCubic});
    auto* pitch = new EntranceReveal(m_pitch, {120, 500, QPointF(), QEasingCurve::Linear});
    m_entrance = {headline, pitch};
    blockLayout->addWidget(headline);
    blockLayout->addSpacing(18);
    blockLayout->addWidget(pitch);
    // An empty widget instead of fixed spacing, because relayout() changes its height with the
    // window.
    m_gapAfterPitch = new QWidget;
    blockLayout->addWidget(m_gapAfterPitch);
    for (std::size_t i = 0; i < kFeatures.size(); ++i) {
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(14);
        row->addWidget(new FeatureIcon(QString::fromLatin1(kFeatures[i].icon)));
        auto* text = label(AppFonts::text(15, 500), Qt::white);
        text->setWordWrap(true);
        m_features.append(text);
        row->addWidget(text, 1);
        // The first value grows by 90 per line: 220, 310, 400 and 490 for the four features.
        auto* reveal =
            new EntranceReveal(line, {220 + 90 * int(i), 400, QPointF(-0.04, 0), QEasingCurve::OutCubic});
        m_entrance.append(reveal);
        blockLayout->addWidget(reveal);
        blockLayout->addSpacing(14);
    }
    m_layout->addWidget(block);
    m_layout->addStretch(1);

    auto* community = new QHBoxLayout;
    community->setSpacing(14);
    community->addWidget(new CommunityPhotos);
    m_community = label(AppFonts::text(14, 600), whiteAt(0.90));
    m_community->setMinimumWidth(0);
    community->addWidget(m_community, 1);
    m_layout->addLayout(community);
    m_layout->addSpacing(20);
    m_footer = label(AppFonts::text(12, 400), whiteAt(0.8));
    m_footer->setObjectName(QStringLiteral("showcaseFooter"));
    m_layout->addWidget(m_footer);

    // These two come last because they use the labels, the gap widget and all four entries of
    // m_features without checking them.
    retranslate();
    relayout();
}

// Only the width right of the inset decides `wide`, and only the left margin grows by the inset.
// An area of 1200 x 800 with an inset of 500 leaves 700, so it is wide: margins of 564 left, 64
// right and 52 above and below, headline 52. At a height of 719 it turns compact, with 36 above
// and below and headline 40. A remaining width of exactly 640 is not wide.
EntryShowcase::Metrics EntryShowcase::metricsFor(QSize area, qreal leftInset)
{
    Metrics m;
    m.compact = area.height() < 720;
    m.wide = (area.width() - leftInset) > 640;
    const int side = m.wide ? 64 : 40;
    const int vertical = m.compact ? 36 : 52;
    m.padding = QMargins(qRound(leftInset) + side, vertical, side, vertical);
    m.headlineSize = m.compact ? 40 : 52;
    return m;
}

void EntryShowcase::setLeftInset(qreal leftInset)
{
    m_leftInset = leftInset;
    relayout();
}

void EntryShowcase::retranslate()
{
    // Escaping comes before the line breaks are turned into <br>, otherwise the tags themselves
    // would be escaped and shown as text.
    const QString headline = zelkText(m_french, QStringLiteral("your_money_nfinally_clear")).toHtmlEscaped();
    m_headline->setText(QStringLiteral("<div style=\"line-height:105%\">%1</div>")
                            .arg(QString(headline).replace(u'\n', QStringLiteral("<br>"))));
    const QString pitch =
        m_french ? QStringLiteral(
                       "Notez vos dépenses, tenez vos budgets et demandez conseil à Zelk, votre assistant "
                       "financier.")
                 : QStringLiteral(
                       "Log your spending, stick to your budgets and ask Zelk, your financial assistant, "
                       "for advice.");
    m_pitch->setText(QStringLiteral("<div style=\"line-height:145%\">%1</div>").arg(pitch.toHtmlEscaped()));
    for (std::size_t i = 0; i < kFeatures.size(); ++i) {
        QString key = QString::fromLatin1(kFeatures[i].key);
        // No biometric on this computer: the code alone.
        if (key == u"your_data_protected_by_a_passcode_or_touch_i" && !biometricsKnownAvailable())
            key = QStringLiteral("your_data_protected_by_a_passcode");
        m_features[int(i)]->setText(zelkText(m_french, key));
    }
    m_community->setText(zelkText(m_french, QStringLiteral("join_the_zelk_community")));
    // The year is read on each call, so the footer moves to a new year only when the texts are
    // next set.
    const int year = today().year();
    m_footer->setText(m_french
                          ? QStringLiteral("© %1 Zelk · Votre argent, à Madagascar et ailleurs").arg(year)
                          : QStringLiteral("© %1 Zelk · Your money, in Madagascar and beyond").arg(year));
}

// There is no early return for an unchanged language: calling it again is how the lock line picks
// up a new biometric answer.
void EntryShowcase::setFrench(bool french)
{
    m_french = french;
    retranslate();
}

void EntryShowcase::finishEntrance()
{
    for (EntranceReveal* reveal : m_entrance)
        reveal->finish();
}

// The letter spacing is set again each time because AppFonts::text() supplies a new font for the
// chosen size.
void EntryShowcase::relayout()
{
    const Metrics m = metricsFor(size(), m_leftInset);
    m_layout->setContentsMargins(m.padding);
    QFont headline = AppFonts::text(m.headlineSize, 800);
    headline.setLetterSpacing(QFont::AbsoluteSpacing, -1.2);
    m_headline->setFont(headline);
    m_gapAfterPitch->setFixedHeight(m.compact ? 24 : 36);
    // The headline's new size must reach the layout even while hidden.
    for (EntranceReveal* reveal : m_entrance)
        reveal->updateGeometry();
}

void EntryShowcase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void EntryShowcase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // With reduced motion the reveals go straight to their end instead of playing.
    if (Motion::reduced()) {
        finishEntrance();
        return;
    }
    for (EntranceReveal* reveal : m_entrance)
        reveal->play();
}

void EntryShowcase::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(rect().topLeft(), rect().bottomRight());
    background.setColorAt(0, kBrandTop);
    background.setColorAt(1, kBrandBottom);
    p.fillRect(rect(), background);
    // Two halos reaching beyond the edges: a white glow fading to the rim
    // inside a faint ring.
    const auto halo = [&p](const QRectF& circle, qreal opacity) {
        QRadialGradient glow(circle.center(), circle.width() / 2);
        glow.setColorAt(0, whiteAt(opacity));
        glow.setColorAt(1, whiteAt(0));
        // The ring is twice as opaque as the centre of the glow: 0.14 for the first halo and 0.10
        // for the second.
        p.setPen(QPen(whiteAt(opacity * 2), 1));
        p.setBrush(glow);
        p.drawEllipse(circle);
    };
    // The first circle passes the right edge by 160 px and the top by 120; the second passes the
    // left edge by 140 and the bottom by 200. In a window 1000 px wide the first spans x from 640
    // to 1160.
    halo(QRectF(width() + 160 - 520, -120, 520, 520), 0.07);
    halo(QRectF(-140, height() + 200 - 460, 460, 460), 0.05);
}
