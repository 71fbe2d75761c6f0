/*
 * Builds the card shown when a list fails to load and passes clicks on its button to the caller's
 * callback. The texts are fixed at construction in the language given, so a change of language
 * needs a new card. The card's colours come from restyle(), which runs once at the end of the
 * constructor and again when the application palette changes; the button keeps its own fixed
 * sheet.
 */
#include "features/auth/widgets/load_error_retry.h"

#include "core/localization/text_tables.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LoadErrorRetry::LoadErrorRetry(bool isFrench, std::function<void()> onRetry, QWidget* parent)
    : QFrame(parent), m_icon(new PlainLabel), m_message(new PlainLabel), m_retry(new QPushButton)
{
    // restyle() selects the card by this name, so the two have to change together.
    setObjectName(QStringLiteral("loadErrorRetry"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);
    m_icon->setFont(MaterialIcons::font(28));
    m_icon->setText(MaterialIcons::glyph(QStringLiteral("wifi_off")));
    m_icon->setAlignment(Qt::AlignCenter);
    m_message->setText(zelkText(isFrench, QStringLiteral("could_not_load_the_list_check_your_internet")));
    m_message->setFont(AppFonts::text(14));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_retry->setObjectName(QStringLiteral("loadErrorRetryButton"));
    m_retry->setText(zelkText(isFrench, QStringLiteral("try_again")));
    m_retry->setIcon(MaterialIcons::icon(QStringLiteral("refresh"), Qt::white, 18));
    m_retry->setCursor(Qt::PointingHandCursor);
    m_retry->setStyleSheet(QStringLiteral("QPushButton{background:#0A66C2;color:white;border:none;"
                                          "border-radius:12px;padding:10px 18px;font-size:14px;"
                                          "font-weight:600;}"));
    layout->addWidget(m_icon);
    layout->addWidget(m_message);
    layout->addWidget(m_retry, 0, Qt::AlignHCenter);
    // The callback lives in the connection, which ends with the card or the button. An empty
    // std::function would throw when called, hence the test: the click then does nothing.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    restyle();
}

QString LoadErrorRetry::message() const
{
    return m_message->text();
}

bool LoadErrorRetry::event(QEvent* event)
{
    // Limited to the application's palette: restyle() sets a style sheet, which raises style
    // events on this same widget, and answering those would make it call itself again.
    if (event->type() == QEvent::ApplicationPaletteChange)
        restyle();
    return QFrame::event(event);
}

void LoadErrorRetry::restyle()
{
    const bool dark = AppTheme::isDark(this);
    const QString grey = dark ? QStringLiteral("#9CA3AF") : QStringLiteral("#6B7280");
    // The rule names the object because QLabel is itself a QFrame: a plain QFrame selector would
    // draw the border and background around both labels as well.
    setStyleSheet(
        QStringLiteral("QFrame#loadErrorRetry{background:%1;border:1px solid %2;border-radius:12px;}"
                       "QFrame#loadErrorRetry QLabel{color:%3;background:transparent;}")
            .arg(dark ? QStringLiteral("#1C1C1E") : QStringLiteral("white"),
                 dark ? QStringLiteral("rgba(255,255,255,20)") : QStringLiteral("#E5E7EB"), grey));
}
