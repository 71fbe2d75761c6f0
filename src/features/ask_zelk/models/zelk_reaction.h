#pragma once
// The six reaction kinds the chat offers, and how stored emoji map onto them.
#include "features/ask_zelk/models/zelk_message_reaction.h"

#include <QColor>
#include <QList>
#include <QString>

struct ZelkReaction {
    QString key;
    QString icon; // Material icon name
    QColor color;
    QString labelFr;
    QString labelEn;
};

// like, love, haha, idea, party, fire: the order in which the chat offers them.
const QList<ZelkReaction>& zelkReactions();

// The kind of an emoji or a kind key; "like" when nothing matches.
const ZelkReaction& zelkReactionFor(const QString& value);

// What to send when the user picks `kind` on a message: the user's own stored
// emoji of that kind (so that the server takes it away), else the kind's key.
QString zelkReactionValueToSend(const ZelkReaction& kind, const QList<ZelkMessageReaction>& reactions);
