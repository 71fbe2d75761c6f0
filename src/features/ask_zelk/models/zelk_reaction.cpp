/*
 * Maps stored emoji and kind keys onto a fixed list of reaction kinds. A value is first normalised
 * to a key by kindKeyOf(), then looked up in zelkReactions(). Choosing the value to send runs the
 * same mapping over the reactions already on the message.
 */
#include "features/ask_zelk/models/zelk_reaction.h"

#include <QHash>

namespace {
QString fromCodePoint(char32_t codePoint)
{
    // These code points mostly lie above U+FFFF and take two QChars, so a single QChar could not
    // hold them.
    return QString::fromUcs4(&codePoint, 1);
}

const QHash<QString, QString>& emojiKinds()
{
    static const QHash<QString, QString> table = [] {
        const QList<QPair<char32_t, const char*>> pairs{
            {0x1F44D, "like"},  {0x1F44F, "like"},  {0x2764, "love"},  {0x1F60D, "haha"},
            {0x1F602, "haha"},  {0x1F60A, "haha"},  {0x1F914, "idea"}, {0x1F4A1, "idea"},
            {0x1F389, "party"}, {0x1F38A, "party"}, {0x1F525, "fire"}};
        QHash<QString, QString> kinds;
        for (const auto& [codePoint, key] : pairs)
            kinds.insert(fromCodePoint(codePoint), QLatin1String(key));
        return kinds;
    }();
    return table;
}

QString kindKeyOf(const QString& value)
{
    QString normalised = value.trimmed();
    // Drops the emoji variation selector: a heart stored as U+2764 U+FE0F then matches the table's
    // plain U+2764.
    normalised.remove(QChar(0xFE0F));
    // A value not in the table is returned as it is, which lets a key such as "love" pass straight
    // through.
    return emojiKinds().value(normalised, normalised);
}
} // namespace

const QList<ZelkReaction>& zelkReactions()
{
    static const QList<ZelkReaction> kinds{
        {"like", "thumb_up", QColor(0x0A, 0x66, 0xC2), "J'aime", "Like"},
        {"love", "favorite", QColor(0xEF, 0x44, 0x44), "J'adore", "Love"},
        {"haha", "sentiment_very_satisfied", QColor(0xF5, 0x9E, 0x0B), "Content", "Happy"},
        {"idea", "lightbulb", QColor(0xEA, 0xB3, 0x08), QStringLiteral("Bonne idée"), "Good idea"},
        {"party", "celebration", QColor(0xAF, 0x52, 0xDE), "Bravo", "Congrats"},
        {"fire", "local_fire_department", QColor(0xFF, 0x6B, 0x35), "Top", "Fire"},
    };
    return kinds;
}

const ZelkReaction& zelkReactionFor(const QString& value)
{
    const QString key = kindKeyOf(value);
    for (const ZelkReaction& kind : zelkReactions()) {
        if (kind.key == key)
            return kind;
    }
    // The fallback is whatever stands first, so "like" must keep that place. The reference points
    // into a static list and stays valid.
    return zelkReactions().first();
}

QString zelkReactionValueToSend(const ZelkReaction& kind, const QList<ZelkMessageReaction>& reactions)
{
    for (const ZelkMessageReaction& reaction : reactions) {
        if (reaction.reactorId == u"zelk")
            continue;
        // Compares kinds, not emoji: picking "like" when U+1F44F is stored returns U+1F44F, not
        // the key.
        if (zelkReactionFor(reaction.emoji).key == kind.key)
            return reaction.emoji;
    }
    return kind.key;
}
