/*
 * Cuts chat text into plain and link parts, renders those parts as rich text, and opens a clicked
 * address through the platform's launcher once its scheme is accepted.
 */
#include "features/ask_zelk/utils/chat_links.h"

#include "core/platform/platform_registry.h"
#include "core/platform/url_launcher.h"

#include <QRegularExpression>

QList<ChatTextPart> splitChatText(const QString& text)
{
    static const QRegularExpression urlRegex(QStringLiteral(R"(https?://[^\s<>\])\}]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<ChatTextPart> parts;
    qsizetype from = 0;
    // With an address at 4 to 12 in a text of 20 characters, the parts are 0–4 plain, 4–12 link
    // and 12–20 plain. Empty text gives no parts.
    for (auto it = urlRegex.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() > from)
            parts.append({text.mid(from, match.capturedStart() - from), false});
        parts.append({match.captured(), true});
        from = match.capturedEnd();
    }
    if (from < text.size())
        parts.append({text.mid(from), false});
    return parts;
}

QString chatTextHtml(const QList<ChatTextPart>& parts, const QString& linkColor)
{
    QString html;
    for (const ChatTextPart& part : parts) {
        // Escaping comes first; otherwise the inserted <br> would be escaped too.
        const QString escaped = part.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
        // The three-argument arg() fills all places in one pass, so a "%20" in the encoded address
        // is not taken for a placeholder.
        if (part.isLink)
            html +=
                QStringLiteral("<a href=\"%1\" style=\"color:%2; text-decoration: underline;\">%3</a>")
                    .arg(QString::fromUtf8(QUrl(part.text).toEncoded()).toHtmlEscaped(), linkColor, escaped);
        else
            html += escaped;
    }
    return html;
}

bool openChatLink(const QUrl& url)
{
    if (!UrlLauncher::isAllowedScheme(url))
        return false;
    const auto& launcher = Platform::current().urlLauncher;
    return launcher && launcher->openUrl(url);
}
