/*
 * Builds a blocking notice from the server's message, plus a link button when an address came with
 * it. A click passes the address through openUpdateLink, which checks it before the platform's
 * launcher sees it. The button is created before the texts are set, and retranslate() copes with
 * its absence.
 */
#include "ui/widgets/update_required_dialog.h"

#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"
#include "ui/kit/desk_label.h"
#include "ui/widgets/ui_language.h"

#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

UpdateRequiredDialog::UpdateRequiredDialog(const QString& message, const std::optional<QString>& updateLink,
                                           QWidget* parent)
    : BlockingDialog(QStringLiteral("update"), QColor(0xFF0A66C2), parent),
      m_message(new DeskLabel(message, {16, 400, DeskTextTone::muted, QColor(), 0, 1.5}))
{
    setObjectName(QStringLiteral("updateRequiredDialog"));
    m_message->setWrap(true);
    body()->addWidget(m_message);
    if (updateLink) {
        body()->addSpacing(24);
        m_update = new QPushButton;
        m_update->setObjectName(QStringLiteral("updateButton"));
        m_update->setCursor(Qt::PointingHandCursor);
        m_update->setStyleSheet(
            QStringLiteral("QPushButton{background:#0A66C2;color:white;border:none;"
                           "border-radius:12px;padding:14px;font-size:16px;font-weight:600;}"
                           "QPushButton:hover{background:#1F77CF;}"));
        // Copied for the lambda, since the referenced argument may be gone by the time of the
        // click.
        const QString link = *updateLink;
        connect(m_update, &QPushButton::clicked, this, [link] { openUpdateLink(link); });
        body()->addWidget(m_update);
    }
    retranslate();
}

bool UpdateRequiredDialog::openUpdateLink(const QString& link)
{
    // Surrounding blanks are trimmed first; strict mode then rejects a malformed address instead
    // of repairing it.
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return false;
    UrlLauncher* launcher = Platform::current().urlLauncher.get();
    // Returns false too when the platform has no launcher.
    return launcher && launcher->openUrl(url);
}

void UpdateRequiredDialog::retranslate()
{
    titleLabel()->setText(UiLanguage::text(QStringLiteral("update_required")));
    if (m_update)
        m_update->setText(UiLanguage::text(QStringLiteral("update_app")));
}
