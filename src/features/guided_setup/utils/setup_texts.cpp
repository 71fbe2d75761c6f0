/*
 * Chooses the setup's wording from counts, flags and the language. Fixed sentences come from the
 * shared text table through `text`, while those with a name or number are written here in both
 * languages and filled with `arg`. Functions returning an optional use `nullopt` to say that there
 * is no text to show. Nothing is stored, so callers ask again when the state or language changes.
 */
#include "features/guided_setup/utils/setup_texts.h"

#include "core/localization/text_tables.h"

namespace {
bool isFrench(const QString& lang)
{
    // Every language code except "en" gets French, the same rule `SetupSections` uses for its
    // titles.
    return lang != u"en";
}
QString text(const QString& lang, const char* key)
{
    return zelkText(isFrench(lang), QString::fromLatin1(key));
}
} // namespace

QString SetupTexts::greeting(const std::optional<QString>& firstName, const QString& lang)
{
    const QString name = firstName.value_or(QString());
    // A missing name and an empty one are treated alike, which avoids a greeting with a gap before
    // the exclamation mark.
    if (name.isEmpty())
        return isFrench(lang) ? QStringLiteral("Bonjour !") : QStringLiteral("Hello!");
    return isFrench(lang) ? QStringLiteral("Bonjour %1 !").arg(name) : QStringLiteral("Hello %1!").arg(name);
}

std::optional<QString> SetupTexts::selectPrimary(int count, const QString& lang)
{
    // With nothing selected there is no label; with 3 selected it reads "Continue (3)".
    if (count <= 0)
        return std::nullopt;
    return (isFrench(lang) ? QStringLiteral("Continuer (%1)") : QStringLiteral("Continue (%1)")).arg(count);
}

QString SetupTexts::amountsQuestion(SetupGroup group, const QList<SetupEntry>& entries, const QString& lang)
{
    const bool french = isFrench(lang);
    const bool one = entries.size() == 1;
    // `first()` is reached only with exactly one entry, so an empty list is accepted and gets the
    // plural question.
    const QString name = one ? entries.first().displayName(lang) : QString();
    switch (group) {
    case SetupGroup::mobileMoney:
        if (one)
            return french ? QStringLiteral("Combien avez-vous sur %1 ?").arg(name)
                          : QStringLiteral("How much do you have on %1?").arg(name);
        return text(lang, "how_much_is_on_each_mobile_money_account");
    case SetupGroup::bank:
        if (one)
            return french ? QStringLiteral("Et sur votre compte %1 ?").arg(name)
                          : QStringLiteral("And on your %1 account?").arg(name);
        return text(lang, "and_on_your_bank_accounts");
    // Covers the online accounts as well as cash and savings, and has no wording of its own for a
    // single entry.
    default:
        return text(lang, "how_much_is_on_these_accounts");
    }
}

QString SetupTexts::recapPrimary(int count, bool failures, bool creating, const QString& lang)
{
    // The order of these tests is the priority: a retry in progress shows "creating" even while
    // earlier failures are still flagged, and failures hide the count.
    if (creating)
        return text(lang, "creating");
    if (failures)
        return text(lang, "try_again");
    if (count == 1)
        return text(lang, "create_my_wallet");
    return (isFrench(lang) ? QStringLiteral("Créer mes %1 portefeuilles")
                           : QStringLiteral("Create my %1 wallets"))
        .arg(count);
}

std::optional<QString> SetupTexts::recapSecondary(bool failures, bool creating, int created,
                                                  const QString& lang)
{
    // Going on without the failed wallets is offered only after an attempt has ended and at least
    // one wallet exists. With 0 created, or while creating, there is no second choice.
    if (!failures || creating || created < 1)
        return std::nullopt;
    return text(lang, "continue_without_them");
}

QString SetupTexts::createdProgress(int created, int count, const QString& lang)
{
    // Each `arg` fills the lowest-numbered marker left, so the order of the calls matters: 2 and 5
    // give "2 of 5 created".
    return (isFrench(lang) ? QStringLiteral("%1 sur %2 créés") : QStringLiteral("%1 of %2 created"))
        .arg(created)
        .arg(count);
}

QString SetupTexts::doneMessage(bool embedded, int created, const QString& lang)
{
    // Tested before `embedded`, because with no wallet created the message is the same in both
    // modes.
    if (created == 0)
        return text(lang, "you_can_add_your_accounts_anytime_from_profi");
    const bool french = isFrench(lang);
    // One wallet needs its own sentences, since the verbs and pronouns change along with the noun
    // in both languages.
    if (created == 1) {
        if (embedded)
            return french ? QStringLiteral("Votre portefeuille est créé. Vous le retrouvez sur l'accueil.")
                          : QStringLiteral("Your wallet is ready. You'll find it on the home screen.");
        return french
                   ? QStringLiteral("Votre portefeuille est créé. Je vous fais faire le tour de l'accueil ?")
                   : QStringLiteral("Your wallet is ready. Shall I show you around the home screen?");
    }
    // The embedded setup returns to the page it was opened over, so its message only says where
    // the wallets are. The other form ends with the offer of a tour.
    if (embedded)
        return (french ? QStringLiteral("Vos %1 portefeuilles sont créés. Vous les retrouvez sur l'accueil.")
                       : QStringLiteral("Your %1 wallets are ready. You'll find them on the home screen."))
            .arg(created);
    return (french
                ? QStringLiteral("Vos %1 portefeuilles sont créés. Je vous fais faire le tour de l'accueil ?")
                : QStringLiteral("Your %1 wallets are ready. Shall I show you around the home screen?"))
        .arg(created);
}

QString SetupTexts::kindOf(SetupGroup group, const QString& lang)
{
    switch (group) {
    case SetupGroup::cash:
        return text(lang, "cash_2");
    case SetupGroup::mobileMoney:
        return QStringLiteral("Mobile Money");
    case SetupGroup::bank:
        return text(lang, "bank_2");
    case SetupGroup::other:
        return text(lang, "online_account");
    case SetupGroup::savings:
        return text(lang, "savings_2");
    }
    // Reached only for a value outside the enum; the switch has no default, so compilers can warn
    // when a new group is not handled.
    return {};
}

QString SetupTexts::customTypeTitle(const QString& query, bool nothingFound, const QString& lang)
{
    const QString trimmed = query.trimmed();
    // The typed text is offered as a new type only when the search found nothing and the text is
    // more than spaces. " Abc " then gives a title with "Abc" in quotes.
    if (!nothingFound || trimmed.isEmpty())
        return text(lang, "my_type_isn_t_listed");
    return isFrench(lang) ? QStringLiteral("Ajouter « %1 »").arg(trimmed)
                          : QStringLiteral("Add \u201C%1\u201D").arg(trimmed);
}

QString SetupTexts::customTypeAdded(const QString& name, bool isNew, const QString& lang)
{
    // `isNew` separates a type that was just added from an existing one with that name, which is
    // reported as selected instead.
    if (isFrench(lang))
        return isNew ? QStringLiteral("« %1 » ajouté. Nous ajouterons bientôt son logo.").arg(name)
                     : QStringLiteral("« %1 » existe déjà : sélectionné.").arg(name);
    return isNew ? QStringLiteral("\u201C%1\u201D added. We'll add its logo soon.").arg(name)
                 : QStringLiteral("\u201C%1\u201D already exists: selected.").arg(name);
}
