/*
 * Compares the new theme with the application's palette, lays a fading picture of the old look
 * over the window if they differ, then sets font, palette and style sheet and tells the followers.
 * The picture has to be taken before the first of these changes.
 */
#include "ui/theme/theme_switch.h"

#include "ui/theme/app_fonts.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme_follow.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>

namespace {
// A snapshot of the old look laid over the window, fading out.
void crossFade(QWidget* window)
{
    auto* veil = new QLabel(window);
    veil->setObjectName(QStringLiteral("themeCrossFade"));
    veil->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Grabbed while the veil is still hidden, so the veil is not in its own picture.
    veil->setPixmap(window->grab());
    veil->setGeometry(window->rect());
    veil->show();
    veil->raise();
    auto* opacity = new QGraphicsOpacityEffect(veil);
    veil->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", veil);
    fade->setDuration(ThemeSwitch::kDurationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    // Deleting the veil also deletes the effect and the animation, its children.
    QObject::connect(fade, &QPropertyAnimation::finished, veil, &QObject::deleteLater);
    fade->start();
}
} // namespace

void ThemeSwitch::apply(const ThemeData& theme, QWidget* animateOver)
{
    AppFonts::ensureLoaded();
    // Putting the same theme in force again still sets everything below, but neither fades nor
    // signals.
    const bool changes = AppTheme::isDark(QApplication::palette()) != theme.isDark() ||
                         QApplication::palette().color(QPalette::Window) != theme.scaffoldBackground;
    if (changes && animateOver && animateOver->isVisible() && animateOver->width() > 0 && !Motion::reduced())
        crossFade(animateOver);
    QApplication::setFont(theme.textTheme.bodyMedium.font());
    QApplication::setPalette(theme.palette());
    qApp->setStyleSheet(theme.styleSheet());
    if (changes)
        emit ThemeFollow::instance().switched(theme.isDark());
}
