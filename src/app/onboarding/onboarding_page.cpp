/*
 * Paints an onboarding page in layers: black, the picture, a dark gradient, then the two texts.
 * The texts are drawn rather than placed in labels, and are laid out from the bottom up on every
 * paint, so resizing or new texts need no separate layout step.
 */
#include "app/onboarding/onboarding_page.h"

#include <QLinearGradient>
#include <QPainter>

namespace {
// Room kept free under the texts for the dots and the button.
constexpr int kBottomReserve = 150;
// Free on both sides: a page 400 wide leaves 400 - 2 * 32 = 336 for the texts.
constexpr int kMargin = 32;
} // namespace

OnboardingPage::OnboardingPage(const QString& image, const QString& title, const QString& description,
                               QWidget* parent)
    : QWidget(parent), m_image(image), m_title(title), m_description(description)
{
}

void OnboardingPage::setTexts(const QString& title, const QString& description)
{
    m_title = title;
    m_description = description;
    // The texts exist only as painted pixels, so a change shows only after a repaint.
    update();
}

void OnboardingPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::black);
    // A picture that did not load leaves the black fill as the background.
    if (!m_image.isNull()) {
        const QPixmap cover =
            m_image.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // The scaled picture covers the page and its overflow is cropped evenly: 1000x500 on a
        // 400x400 page becomes 800x400, drawn at x = -200.
        painter.drawPixmap((width() - cover.width()) / 2, (height() - cover.height()) / 2, cover);
    }
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, QColor(0, 0, 0, 40));
    shade.setColorAt(1, QColor(0, 0, 0, 220));
    painter.fillRect(rect(), shade);

    const int textWidth = width() - 2 * kMargin;
    QFont descriptionFont = font();
    descriptionFont.setPixelSize(16);
    QFont titleFont = font();
    titleFont.setPixelSize(30);
    titleFont.setBold(true);
    const int flags = Qt::AlignLeft | Qt::TextWordWrap;
    // Measured with the same width, font and flags as the drawing below, so that the line breaks
    // agree.
    const QRect descriptionBox =
        QFontMetrics(descriptionFont).boundingRect(QRect(0, 0, textWidth, 1000), flags, m_description);
    const QRect titleBox = QFontMetrics(titleFont).boundingRect(QRect(0, 0, textWidth, 1000), flags, m_title);
    // On a page 800 high, a description 40 high starts at 800 - 150 - 40 = 610, and a title 36
    // high at 610 - 12 - 36 = 562.
    const int descriptionTop = height() - kBottomReserve - descriptionBox.height();
    const int titleTop = descriptionTop - 12 - titleBox.height();

    painter.setPen(Qt::white);
    painter.setFont(titleFont);
    painter.drawText(QRect(kMargin, titleTop, textWidth, titleBox.height()), flags, m_title);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.setFont(descriptionFont);
    painter.drawText(QRect(kMargin, descriptionTop, textWidth, descriptionBox.height()), flags,
                     m_description);
}
