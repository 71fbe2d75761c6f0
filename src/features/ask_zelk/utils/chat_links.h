#pragma once
// Links in the assistant chat: finding addresses in the user's text, and
// opening a link outside the app, which only https, http and mailto may do.
#include <QList>
#include <QString>
#include <QUrl>

struct ChatTextPart {
    QString text;
    bool isLink = false;
    bool operator==(const ChatTextPart&) const = default;
};

// The text cut at each "http(s)://…" address (any case; trailing punctuation belongs to the address).
QList<ChatTextPart> splitChatText(const QString& text);
// The parts as rich text for a label: plain parts escaped, links as anchors.
QString chatTextHtml(const QList<ChatTextPart>& parts, const QString& linkColor);
// Opens the address with the system when its scheme is https, http or mailto;
// false when it was refused or could not be opened.
bool openChatLink(const QUrl& url);
