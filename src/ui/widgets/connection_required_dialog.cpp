/*
 * Fills the body of a blocking dialog with a wrapped message above two buttons of equal stretch:
 * one opens the platform's network settings, the other runs the callback given to the constructor.
 * Neither click closes the dialog here; that is left to the callback. The widgets are created
 * without texts and retranslate() fills them all in, so the constructor calls it last, once they
 * exist.
 */
#include "ui/widgets/connection_required_dialog.h"

#include "core/platform/network_settings.h"
#include "core/platform/platform_registry.h"
#include "ui/kit/desk_label.h"
#include "ui/kit/desk_palette.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/material_icons.h"
#include "ui/theme/theme_follow.h"
#include "ui/widgets/ui_language.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ConnectionRequiredDialog::ConnectionRequiredDialog(std::function<void()> onRetry, QWidget* parent)
    : BlockingDialog(QStringLiteral("wifi_off"), QColor(0xFFF59E0B), parent),
      m_message(new DeskLabel(QString(), {16, 400, DeskTextTone::muted, QColor(), 0, 1.5})),
      m_settings(new QPushButton), m_retry(new QPushButton)
{
    setObjectName(QStringLiteral("connectionRequiredDialog"));
    m_message->setWrap(true);
    body()->addWidget(m_message);
    body()->addSpacing(24);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    // The ink colour goes into both the icon and the style sheet, so a theme change has to rebuild
    // the two together. One arg() call fills both %1 places, the text and the border.
    ThemeFollow::track(m_settings, [settings = m_settings](bool dark) {
        const QString ink = DeskPalette::accentText(dark).name();
        settings->setIcon(MaterialIcons::icon(QStringLiteral("settings"), QColor(ink), 18));
        settings->setStyleSheet(QStringLiteral("QPushButton{background:transparent;color:%1;"
                                               "border:1px solid %1;border-radius:12px;padding:12px;"
                                               "font-size:15px;font-weight:600;}"
                                               "QPushButton:hover{background:rgba(10,102,194,15);}")
                                    .arg(ink));
    });
    m_retry->setObjectName(QStringLiteral("retryButton"));
    m_retry->setIcon(MaterialIcons::icon(QStringLiteral("refresh"), Qt::white, 18));
    // White on a fixed blue in both themes, so this button needs no theme tracking.
    m_retry->setStyleSheet(QStringLiteral("QPushButton{background:#0A66C2;color:white;border:none;"
                                          "border-radius:12px;padding:13px;font-size:15px;font-weight:600;}"
                                          "QPushButton:hover{background:#1F77CF;}"));
    for (QPushButton* button : {m_settings, m_retry}) {
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    }
    body()->addLayout(buttons);
    // Read once, so that the button's visibility and its click handler agree on the same object;
    // the captured shared_ptr keeps it alive as long as the connection.
    const std::shared_ptr<NetworkSettings> networkSettings = Platform::current().networkSettings;
    m_settings->setVisible(networkSettings != nullptr);
    connect(m_settings, &QPushButton::clicked, this, [networkSettings] {
        // The dialog stays whether the settings opened or not.
        if (networkSettings)
            networkSettings->open();
    });
    // An empty callback is allowed: the click then does nothing.
    connect(m_retry, &QPushButton::clicked, this, [onRetry = std::move(onRetry)] {
        if (onRetry)
            onRetry();
    });
    retranslate();
}

void ConnectionRequiredDialog::retranslate()
{
    titleLabel()->setText(UiLanguage::text(QStringLiteral("connection_required")));
    m_message->setText(UiLanguage::text(QStringLiteral("connection_required_message")));
    m_settings->setText(UiLanguage::text(QStringLiteral("settings")));
    m_retry->setText(UiLanguage::text(QStringLiteral("retry")));
}
