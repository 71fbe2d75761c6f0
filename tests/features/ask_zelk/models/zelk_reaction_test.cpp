/*
 * Checks the fixed set of assistant reactions and the mapping between stored values and kinds. A
 * stored value may be a key such as "love" or an emoji, and several emoji can share one kind. When
 * a reaction is sent again, the value the user stored earlier is preferred to the key.
 */
#include "features/ask_zelk/models/zelk_reaction.h"

#include <gtest/gtest.h>

namespace {
// Built from a full code point because most of these emoji lie beyond U+FFFF and do not fit in one
// QChar.
QString emoji(char32_t codePoint)
{
    return QString::fromUcs4(&codePoint, 1);
}

ZelkMessageReaction reaction(const QString& reactorId, const QString& value)
{
    return {1, 5, reactorId, value, QDateTime::fromSecsSinceEpoch(0, Qt::UTC)};
}
} // namespace

TEST(ZelkReactions, OfferTheSixKindsInOrder)
{
    QStringList keys;
    for (const ZelkReaction& kind : zelkReactions())
        keys << kind.key;
    EXPECT_EQ(keys, (QStringList{"like", "love", "haha", "idea", "party", "fire"}));
    EXPECT_EQ(zelkReactions().at(3).labelFr, QStringLiteral("Bonne idée"));
    EXPECT_EQ(zelkReactions().at(5).color, QColor(0xFF, 0x6B, 0x35));
}

TEST(ZelkReactions, MapEmojiAndKeysToTheirKind)
{
    // Spaces around a value and the variation selector after the heart are ignored. Unlisted emoji
    // and the empty value fall back to "like".
    const struct {
        QString value;
        const char* kind;
    } cases[] = {
        {emoji(0x2764) + QChar(0xFE0F), "love"},
        {"  " + emoji(0x1F602) + " ", "haha"},
        {"love", "love"},
        {emoji(0x1F642), "like"}, // outside the table
        {emoji(0x1F44F), "like"},
        {emoji(0x1F4A1), "idea"},
        {emoji(0x1F38A), "party"},
        {emoji(0x1F525), "fire"},
        {"", "like"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zelkReactionFor(c.value).key, c.kind) << c.value.toStdString();
}

TEST(ZelkReactions, SendBackTheUsersOwnEmojiOfThatKind)
{
    const ZelkReaction& like = zelkReactionFor("like");
    const QString thumbs = emoji(0x1F44D);
    const QString clap = emoji(0x1F44F);
    // The assistant's own thumb is passed over, although it comes first and is of the same kind.
    EXPECT_EQ(zelkReactionValueToSend(like, {reaction("zelk", thumbs), reaction("7", clap)}), clap);
    EXPECT_EQ(zelkReactionValueToSend(like, {reaction("zelk", thumbs)}), "like");
    // The clap is a "like", so there is no earlier "love" to send back and the key is used.
    EXPECT_EQ(zelkReactionValueToSend(zelkReactionFor("love"), {reaction("7", clap)}), "love");
    // The stored text goes back unchanged, variation selector included.
    const QString heart = emoji(0x2764) + QChar(0xFE0F);
    EXPECT_EQ(zelkReactionValueToSend(zelkReactionFor("love"), {reaction("7", heart)}), heart);
}
