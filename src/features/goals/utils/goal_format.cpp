/*
 * Turns goals, amounts, dates and errors into the French or English text and the icon glyphs that
 * the interface shows. The date helpers all count from one today(), so the wording of a deadline,
 * the months left and the overdue test agree on the day. Icons go through the kIcons table, which
 * feeds both the ordered key list and the lookup by key. Error texts try the known goal codes
 * first and leave the rest to AppErrorMapper. Apart from two tables built on first use, nothing
 * here keeps state.
 */
#include "features/goals/utils/goal_format.h"

#include "core/localization/app_locale.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/app_error_mapper.h"
#include "core/utils/format_zelk_amount.h"
#include "features/goals/services/goal_api_exception.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// An exact match: "fr" alone selects French, and other codes, "fr-FR" included, get the English
// texts.
bool isFrench(const QString& languageCode)
{
    return languageCode == QLatin1String("fr");
}

QLocale localeFor(const QString& languageCode)
{
    return appLocale(isFrench(languageCode));
}

QDate today()
{
    // The day is taken in the clock's own time zone, because the same instant can fall on two
    // dates: 23:30 UTC on 5 June is already 6 June at UTC+1. The system date serves when no clock
    // is registered.
    if (const auto& clock = Platform::current().clock)
        return clock->now().toTimeZone(clock->timeZone()).date();
    return QDate::currentDate();
}

// The key is the name a goal carries for its icon; the glyph is what goalIconData returns for
// drawing.
struct IconEntry {
    const char* key;
    const char* glyph;
};

// The order is visible outside, since goalIconKeys returns the keys as listed. Keys must be
// unique: a duplicate would appear twice in that list while the lookup kept only its last glyph.
// The keys named in kindIconKey must stay here too.
constexpr IconEntry kIcons[] = {
    {"savings", "savings"},
    {"bank", "account_balance"},
    {"shopping", "shopping_bag"},
    {"computer", "computer"},
    {"phone", "smartphone"},
    {"headphones", "headphones"},
    {"car", "directions_car"},
    {"moto", "two_wheeler"},
    {"home", "home"},
    {"sofa", "chair"},
    {"travel", "flight"},
    {"beach", "beach_access"},
    {"school", "school"},
    {"ring", "diamond"},
    {"baby", "child_friendly"},
    {"health", "medical_services"},
    {"emergency", "health_and_safety"},
    {"gift", "card_giftcard"},
    {"party", "celebration"},
    {"sport", "sports_soccer"},
    {"camera", "photo_camera"},
    {"rocket", "rocket_launch"},
    {"plant", "eco"},
    {"flag", "flag"},
};
// Has no entry in kIcons: goalIconData draws it with the savings glyph, while normalizeGoalIconKey
// does not accept it.
constexpr const char* kLegacyPiggyBank = "piggy_bank";

const QHash<QString, QString>& glyphByKey()
{
    // Built at the first call and constant afterwards, so goalIconData may compare iterators taken
    // from separate calls.
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> result;
        for (const IconEntry& entry : kIcons)
            result.insert(QString::fromLatin1(entry.key), QString::fromLatin1(entry.glyph));
        return result;
    }();
    return table;
}

std::optional<QString> knownCode(const std::exception& error)
{
    // Needs the exception's real type, hence the cast on a reference: an exception copied into its
    // base class would lose its code.
    const auto* refusal = dynamic_cast<const GoalApiException*>(&error);
    if (!refusal)
        return std::nullopt;
    return refusal->code();
}

// Gives none for a code missing from the table, and goalErrorMessage then falls back to the
// general mapper. A new server code needs a row here to get its own sentence.
std::optional<QString> codeText(const QString& code, bool french)
{
    struct Text {
        const char* code;
        const char* fr;
        const char* en;
    };
    static constexpr Text kTexts[] = {
        {"GOAL_CURRENCY_MISMATCH", "Ce portefeuille n'est pas dans la devise de l'objectif.",
         "This wallet is not in the goal's currency."},
        {"GOAL_INSUFFICIENT_AVAILABLE",
         "Pas assez d'argent libre dans ce portefeuille : une partie est déjà réservée pour d'autres "
         "objectifs.",
         "Not enough free money in this wallet: part of it is already reserved for other goals."},
        {"GOAL_RELEASE_TOO_MUCH",
         "Vous ne pouvez pas libérer plus que ce qui est réservé dans ce portefeuille.",
         "You can't release more than what is reserved in this wallet."},
        {"GOAL_NOT_ACTIVE", "Cet objectif est archivé : réactivez-le pour y réserver de l'argent.",
         "This goal is archived: reactivate it to reserve money for it."},
    };
    for (const Text& text : kTexts) {
        if (code == QLatin1String(text.code))
            return QString::fromUtf8(french ? text.fr : text.en);
    }
    return std::nullopt;
}

const ErrorFallback kUnreachable{
    .en = QStringLiteral("Unable to reach Zelk right now."),
    .fr = QStringLiteral("Impossible de joindre Zelk pour le moment."),
};
} // namespace

QString formatGoalNumber(double amount, const QString& devise)
{
    // NaN and infinity are shown as 0.
    return formatZelkAmount(devise, std::isfinite(amount) ? amount : 0);
}

QString formatGoalAmount(double amount, const QString& devise)
{
    return formatGoalNumber(amount, devise) + QLatin1Char(' ') + devise;
}

QString formatPercent(double progress)
{
    int percent = 0;
    // Reaching 100 takes a progress of at least 1, so a goal that is nearly complete does not look
    // finished: 0.999 gives 99 %. NaN fails both comparisons and stays at 0, as do negative
    // values.
    if (progress >= 1) {
        percent = 100;
    } else if (progress > 0) {
        // The shortest decimal that reads back as `progress` ("0.58"), cut after
        // its second decimal: 0.58 × 100 in floating point is 57.99….
        const QString digits = QString::number(progress, 'f', QLocale::FloatingPointShortest);
        const qsizetype dot = digits.indexOf(QLatin1Char('.'));
        const QString decimals = dot < 0 ? QString() : digits.mid(dot + 1);
        // The padding supplies missing decimals: 0.5 gives "5", then "500", then 50. With 0.004
        // the first two decimals are "00", so the result is 0.
        percent = (decimals + QStringLiteral("00")).left(2).toInt();
    }
    return QString::number(percent) + QStringLiteral(" %");
}

QString monthYear(const QDate& date, const QString& languageCode)
{
    return localeFor(languageCode).toString(date, QStringLiteral("MMMM yyyy"));
}

QString goalShortDate(const QDate& date, const QString& languageCode)
{
    return localeFor(languageCode)
        .toString(date,
                  isFrench(languageCode) ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"));
}

QString deadlineLine(const Goal& goal, const QString& languageCode)
{
    if (!goal.deadline)
        return isFrench(languageCode) ? QStringLiteral("Sans échéance") : QStringLiteral("No deadline");
    QString line = monthYear(*goal.deadline, languageCode);
    // Only an active goal gets the relative part; an achieved or archived one would otherwise keep
    // saying "past due".
    if (goal.status == GoalStatus::Active)
        line += QStringLiteral(" · ") + relativeDeadline(*goal.deadline, languageCode);
    return line;
}

QString relativeDeadline(const QDate& date, const QString& languageCode)
{
    const bool french = isFrench(languageCode);
    const qint64 days = today().daysTo(date);
    if (days < 0)
        return french ? QStringLiteral("échéance passée") : QStringLiteral("past due");
    if (days == 0)
        return french ? QStringLiteral("aujourd'hui") : QStringLiteral("today");
    // Today and past dates have already returned, so days runs from 1 to 30 here. The same "s"
    // serves both languages: "in 1 day", "in 2 days", "dans 2 jours".
    if (days <= 30) {
        const QString plural = days >= 2 ? QStringLiteral("s") : QString();
        return (french ? QStringLiteral("dans %1 jour") : QStringLiteral("in %1 day")).arg(days) + plural;
    }
    const int months = monthsUntil(date);
    // Years are used only for whole ones from two up, to avoid rounding: 24 months reads "in 2
    // years", but 12 and 30 stay in months.
    if (months >= 24 && months % 12 == 0)
        return (french ? QStringLiteral("dans %1 ans") : QStringLiteral("in %1 years")).arg(months / 12);
    // "mois" is the same in singular and plural, so French needs no ending.
    if (french)
        return QStringLiteral("dans %1 mois").arg(months);
    return QStringLiteral("in %1 month").arg(months) + (months >= 2 ? QStringLiteral("s") : QString());
}

// Counts whole calendar months. Zero is kept for past dates, which is how monthlyNeededFor
// recognises them.
int monthsUntil(const QDate& date)
{
    const QDate now = today();
    if (date < now)
        return 0;
    int months = 12 * (date.year() - now.year()) + (date.month() - now.month());
    // The last month is not complete until the day is reached: from 15 January to 14 March the
    // difference is 2, reduced to 1.
    if (date.day() < now.day())
        --months;
    // A deadline today or less than a month away still counts as one month: from 10 June to 5 July
    // gives 1 - 1 = 0, raised to 1. This also keeps the division in monthlyNeededFor away from
    // zero.
    return std::max(months, 1);
}

std::optional<double> monthlyNeededFor(const std::optional<QDate>& deadline, double remaining)
{
    // Written as a negation so that a NaN remainder is refused along with zero and negative ones.
    if (!deadline || !(remaining > 0))
        return std::nullopt;
    const int months = monthsUntil(*deadline);
    if (months <= 0)
        return std::nullopt;
    // With 300 remaining and three months left, the answer is 100 a month.
    return remaining / months;
}

// Answers what the goal's status and deadline settle by themselves. None covers two cases: an
// archived goal, and an active one whose deadline is today or later, which these two facts cannot
// judge.
std::optional<GoalFeasibility> localFeasibility(const Goal& goal)
{
    switch (goal.status) {
    case GoalStatus::Achieved:
        return GoalFeasibility::Achieved;
    case GoalStatus::Archived:
        return std::nullopt;
    case GoalStatus::Active:
        break;
    }
    if (!goal.deadline)
        return GoalFeasibility::NoDeadline;
    // Strictly before: a deadline that falls today is not overdue, in line with relativeDeadline,
    // which says "today" for it.
    if (*goal.deadline < today())
        return GoalFeasibility::Overdue;
    return std::nullopt;
}

QStringList kindNameSuggestions(GoalKind kind, const QString& languageCode)
{
    const bool french = isFrench(languageCode);
    switch (kind) {
    case GoalKind::Savings:
        return french ? QStringList{"Épargne juin 2027", "Rentrée scolaire", "Fin d'année"}
                      : QStringList{"June 2027 savings", "Back to school", "End of year"};
    case GoalKind::Purchase:
        return french ? QStringList{"Moniteur 32 pouces", "Nouveau téléphone", "Ordinateur portable"}
                      : QStringList{"32-inch monitor", "New phone", "Laptop"};
    case GoalKind::Project:
        return french ? QStringList{"Mariage", "Voyage", "Construction maison"}
                      : QStringList{"Wedding", "Trip", "Building a house"};
    case GoalKind::Emergency:
        return french ? QStringList{"Fonds d'urgence", "Santé", "3 mois de sécurité"}
                      : QStringList{"Emergency fund", "Health", "3-month safety net"};
    case GoalKind::Other:
        break;
    }
    // Suggestions for Other, and for a value outside the enum.
    return french ? QStringList{"Cadeau", "Cotisation famille", "Fête"}
                  : QStringList{"Gift", "Family contribution", "Party"};
}

// Follows the order of kIcons, which the hash behind glyphByKey does not keep. The list is static,
// so the returned reference stays valid.
const QStringList& goalIconKeys()
{
    static const QStringList keys = [] {
        QStringList result;
        for (const IconEntry& entry : kIcons)
            result.append(QString::fromLatin1(entry.key));
        return result;
    }();
    return keys;
}

// Each key returned must exist in kIcons, because kindIcon looks it up without a fallback and
// would return an empty glyph.
QString kindIconKey(GoalKind kind)
{
    switch (kind) {
    case GoalKind::Savings:
        return QStringLiteral("savings");
    case GoalKind::Purchase:
        return QStringLiteral("shopping");
    case GoalKind::Project:
        return QStringLiteral("rocket");
    case GoalKind::Emergency:
        return QStringLiteral("emergency");
    case GoalKind::Other:
        break;
    }
    return QStringLiteral("flag");
}

QString kindIcon(GoalKind kind)
{
    return glyphByKey().value(kindIconKey(kind));
}

QString goalIconData(const std::optional<QString>& iconKey, GoalKind kind)
{
    // Spaces around the key are ignored, so " car " finds "car". A missing, blank or unknown key
    // ends at the kind's icon, which means a goal still gets a glyph.
    const QString key = iconKey.value_or(QString()).trimmed();
    if (const auto found = glyphByKey().constFind(key); !key.isEmpty() && found != glyphByKey().constEnd())
        return *found;
    if (key == QLatin1String(kLegacyPiggyBank))
        return glyphByKey().value(QStringLiteral("savings"));
    return kindIcon(kind);
}

// Returns the trimmed key, not its glyph, and only if kIcons has it. The match is case-sensitive.
std::optional<QString> normalizeGoalIconKey(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString key = text->trimmed();
    if (!glyphByKey().contains(key))
        return std::nullopt;
    return key;
}

QString goalErrorMessage(const std::exception& error, const QString& languageCode)
{
    // A code with no sentence of its own is not shown raw; it goes on to the mapper like other
    // errors.
    if (const std::optional<QString> code = knownCode(error)) {
        if (const std::optional<QString> text = codeText(*code, isFrench(languageCode)))
            return *text;
    }
    return AppErrorMapper::toUserMessage(error, languageCode, kUnreachable);
}

QString goalErrorMessage(const std::exception_ptr& error, const QString& languageCode)
{
    // Rethrowing is the way to recover the exception's type from the pointer and reach the
    // overload above. A null pointer, or something thrown that is not a std::exception, drops
    // through to the mapper, which receives the pointer itself.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return goalErrorMessage(failure, languageCode);
    } catch (...) {
    }
    return AppErrorMapper::toUserMessage(error, languageCode, kUnreachable);
}

// Gives callers the same day the helpers above count from.
QDate goalToday()
{
    return today();
}
