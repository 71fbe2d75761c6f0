/*
 * Builds the display texts and the look of a recurring rule from its stored fields. Day wording
 * goes through today and clockZone, which read the platform clock and fall back on the system's
 * when none is installed. Both sides of a day count therefore use the same zone.
 */
#include "features/transactions/utils/recurring_rule_texts.h"

#include "core/localization/app_locale.h"
#include "core/platform/clock.h"
#include "core/platform/platform_registry.h"
#include "core/utils/date_pattern.h"
#include "core/utils/group_thousands.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
QTimeZone clockZone()
{
    const Clock* clock = Platform::current().clock.get();
    return clock ? clock->timeZone() : QTimeZone::systemTimeZone();
}

QDate today()
{
    const Clock* clock = Platform::current().clock.get();
    const QDateTime now = clock ? clock->now() : QDateTime::currentDateTime();
    return now.toTimeZone(clockZone()).date();
}
} // namespace

QString recurringRuleTitle(const RecurringTransaction& rule, const QString& lang)
{
    if (rule.description && !rule.description->isEmpty())
        return *rule.description;
    if (rule.categorie) {
        const QString name = rule.categorie->value.value(lang);
        // A missing translation and an empty one are treated alike, and both fall through to the
        // French name.
        if (!name.isEmpty())
            return name;
        const QString french = rule.categorie->value.value(QStringLiteral("fr"));
        if (!french.isEmpty())
            return french;
    }
    const bool fr = lang == u"fr";
    const QString kind = rule.kind();
    if (kind == u"income")
        return fr ? QStringLiteral("Revenu") : QStringLiteral("Income");
    if (kind == u"transfer")
        return fr ? QStringLiteral("Transfert") : QStringLiteral("Transfer");
    return fr ? QStringLiteral("Dépense") : QStringLiteral("Expense");
}

// Compares dates, not elapsed hours: at 23:00, a run at 01:00 the next day is 1 day away. Past
// days give a negative number.
int daysFromToday(const QDateTime& dateTime)
{
    return int(today().daysTo(dateTime.toTimeZone(clockZone()).date()));
}

QString recurringWhenLabel(const QDateTime& dateTime, const QString& lang)
{
    const bool fr = lang == u"fr";
    const QDateTime local = dateTime.toTimeZone(clockZone());
    const QString time = local.toString(QStringLiteral("HH:mm"));
    const int days = daysFromToday(dateTime);
    if (days == 0)
        return (fr ? QStringLiteral("Aujourd'hui à ") : QStringLiteral("Today at ")) + time;
    if (days == 1)
        return (fr ? QStringLiteral("Demain à ") : QStringLiteral("Tomorrow at ")) + time;
    // Past days also end here, since only 0 and 1 have wording of their own.
    const QLocale locale = appLocale(fr);
    return formatDatePattern(local.date(), QStringLiteral("EEE d MMM"), locale) +
           (fr ? QStringLiteral(" à ") : QStringLiteral(" at ")) + time;
}

QString recurringPausedReasonLabel(const std::optional<QString>& reason, bool french)
{
    if (!reason)
        return french ? QStringLiteral("En pause") : QStringLiteral("Paused");
    if (*reason == u"WALLET_INACTIVE")
        return french ? QStringLiteral("En pause : portefeuille désactivé")
                      : QStringLiteral("Paused: wallet disabled");
    // A reason other than WALLET_INACTIVE still reads as automatic; only an absent reason gives
    // the plain label.
    return french ? QStringLiteral("Mise en pause automatiquement") : QStringLiteral("Paused automatically");
}

QString formatRecurringAmount(double amount)
{
    // The 'f' format avoids an exponent for large amounts and rounds to six decimals.
    QString text = QString::number(amount, 'f', 6);
    // The optional point goes with the zeros when no decimal is left: "1200.000000" becomes
    // "1200", while "1200.500000" becomes "1200.5".
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    if (text.contains(u'.'))
        text.remove(trailing);
    const qsizetype point = text.indexOf(u'.');
    QString integer = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    QString sign;
    // The minus is set aside so that grouping gets the whole part without it. For -1234567.891,
    // integer becomes "1234567" and fraction is "891"; the sign and the fraction are put back at
    // the end.
    if (integer.startsWith(u'-')) {
        sign = QStringLiteral("-");
        integer.remove(0, 1);
    }
    const QString grouped = groupThousands(integer);
    return sign + grouped + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
}

QString recurringCurrency(const RecurringTransaction& rule)
{
    if (rule.wallet && !rule.wallet->devise.isEmpty())
        return rule.wallet->devise;
    return QStringLiteral("MGA");
}

// A kind other than income or transfer takes the expense look. QColor ignores the alpha byte of
// such a number, so the colours are opaque.
RecurringKindLook recurringKindLook(const QString& kind)
{
    if (kind == u"income")
        return {QStringLiteral("south_west"), QColor(0xFF34C759), QStringLiteral("+")};
    if (kind == u"transfer")
        return {QStringLiteral("swap_horiz"), QColor(0xFF0A66C2), QString()};
    return {QStringLiteral("north_east"), QColor(0xFFEF4444), QStringLiteral("-")};
}
