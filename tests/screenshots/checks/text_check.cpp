/*
 * Looks for texts that should not be on a screen: raw keys, unfilled placeholders, badly written
 * or cut amounts, and French on an English screen. textFindings first looks for cut amounts in the
 * widgets themselves, then runs the pattern rules over the texts from shownTexts. The rules on a
 * single text are small functions that return the offending piece, or an empty string when there
 * is none. The French phrases come from the two language tables, read once and kept.
 */
#include "screenshots/checks/text_check.h"

#include "screenshots/checks/shown_text.h"
#include "ui/kit/desk_cell_text.h"
#include "ui/kit/desk_label.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {
QJsonObject table(const QString& language)
{
    QFile file(QStringLiteral(":/assets/i18n/%1.json").arg(language));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The French texts that an English screen must not show: whole texts as patterns, and their phrases.
struct FrenchTexts {
    QList<QRegularExpression> whole;
    // Runs of three lower-case words joined by one blank, the form in which frenchText looks them
    // up.
    QSet<QString> phrases;
};

// Digits and punctuation separate words, while apostrophes and hyphens belong to them: "Il reste 5
// 000 MGA" gives Il, reste, MGA. The tables and the shown texts must go through this same split
// for their phrases to meet.
QStringList words(const QString& text)
{
    static const QRegularExpression separator(QStringLiteral("[^\\p{L}'’-]+"));
    return text.split(separator, Qt::SkipEmptyParts);
}

const FrenchTexts& frenchTexts()
{
    static const FrenchTexts texts = [] {
        FrenchTexts out;
        const QJsonObject french = table(QStringLiteral("fr"));
        const QJsonObject english = table(QStringLiteral("en"));
        // Matches placeholders as QRegularExpression::escape leaves them, with a backslash before
        // a brace or percent sign.
        static const QRegularExpression placeholder(QStringLiteral("\\\\\\{[A-Za-z_0-9]+\\\\\\}|\\\\?%\\d"));
        QSet<QString> englishPhrases;
        for (auto it = english.begin(); it != english.end(); ++it) {
            const QStringList w = words(it.value().toString().toLower());
            for (qsizetype i = 0; i + 3 <= w.size(); ++i)
                englishPhrases.insert(w.mid(i, 3).join(u' '));
        }
        for (auto it = french.begin(); it != french.end(); ++it) {
            const QString text = it.value().toString();
            // A text written alike in both languages proves nothing. A key absent from the English
            // table compares with an empty string, so its French text stays in.
            if (text == english.value(it.key()).toString())
                continue;
            // A lone word ("Pharmacie", "Total") may well be user data or shared by both languages.
            const QStringList w = words(text.toLower());
            if (w.size() >= 2) {
                QString pattern = QRegularExpression::escape(text.trimmed());
                pattern.replace(placeholder, QStringLiteral(".+"));
                out.whole.append(QRegularExpression(u'^' + pattern + u'$'));
            }
            for (qsizetype i = 0; i + 3 <= w.size(); ++i) {
                const QString phrase = w.mid(i, 3).join(u' ');
                if (!englishPhrases.contains(phrase))
                    out.phrases.insert(phrase);
            }
        }
        return out;
    }();
    return texts;
}

// The lookarounds pass over pieces of addresses, paths and file names: "user_name@host" gives
// nothing, while "credit_card" between blanks is returned.
QString rawKey(const QString& text)
{
    static const QRegularExpression key(
        QStringLiteral("(?<![\\w@./:#-])[a-z][a-z0-9]*(?:_[a-z0-9]+)+(?![\\w@./:-])"));
    return key.match(text).captured();
}

QString placeholder(const QString& text)
{
    // A brace must open on a letter or underscore, so "{12}" is left alone, and a percent sign
    // counts only with a digit right after it, which "5 %" has not.
    static const QRegularExpression left(QStringLiteral("\\{[A-Za-z_][A-Za-z0-9_]*\\}|%\\d"));
    return left.match(text).captured();
}

QString unformattedAmount(const QString& text)
{
    static const QRegularExpression currency(QStringLiteral("\\b(MGA|Ar|EUR|USDT?)\\b|€|\\$"));
    // The lookbehind keeps a match from starting inside a number or its decimals. "12500 MGA"
    // gives 12500; "12 500 MGA" has no run of four digits.
    static const QRegularExpression digits(QStringLiteral("(?<![\\d.,])\\d{4,}(?:[.,]\\d+)?"));
    static const QRegularExpression year(QStringLiteral("^(19|20)\\d\\d$"));
    if (!currency.match(text).hasMatch())
        return {};
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const QString run = it.next().captured();
        if (!year.match(run).hasMatch())
            return run;
    }
    return {};
}

QString frenchText(const QString& text)
{
    const FrenchTexts& french = frenchTexts();
    const QString trimmed = text.trimmed();
    for (const QRegularExpression& pattern : french.whole)
        if (pattern.match(trimmed).hasMatch())
            return trimmed;
    const QStringList w = words(trimmed.toLower());
    for (qsizetype i = 0; i + 3 <= w.size(); ++i) {
        const QString phrase = w.mid(i, 3).join(u' ');
        if (french.phrases.contains(phrase))
            return phrase;
    }
    return {};
}

// The amounts in `text`: a number grouped by three, with decimals or with a currency, its sign and its
// currency with it.
QList<QRegularExpressionMatch> amounts(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(
        "[+\\-\u2212]?\\d+(?:[ \u00A0\u202F]\\d{3})*(?:[.,]\\d+)?(?: ?(?:MGA|Ar|EUR|USDT|USD|€|\\$))?"));
    // Drops bare integers such as "12" or "2024": a match stays if it has a blank between digits,
    // a decimal part or a currency at its end.
    static const QRegularExpression grouped(QStringLiteral("\\d[ \u00A0\u202F]\\d|[.,]\\d|\\D$"));
    QList<QRegularExpressionMatch> out;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (grouped.match(match.captured()).hasMatch())
            out.append(match);
    }
    return out;
}

// An amount that a widget shows cut: the whole text and what shows of it, when they differ.
QString cutAmount(const QString& whole, const QString& shown)
{
    if (shown == whole)
        return {};
    QString kept = shown;
    if (kept.endsWith(QStringLiteral("…")))
        kept.chop(1);
    // Positions are compared, not texts: "47 105 083.25 MGA" ends at 17, so "47 105 083…", with 10
    // characters kept, cuts it. If `kept` is not the start of `whole`, positions mean nothing and
    // the first amount is reported.
    for (const QRegularExpressionMatch& amount : amounts(whole))
        if (amount.capturedEnd() > kept.size() || !whole.startsWith(kept))
            return amount.captured();
    return {};
}

// Amounts shown cut: a kit label or a cell that shows less than its whole text, where the cut takes part
// of an amount. An amount is drawn smaller, or on two lines, never cut.
QList<ScreenFinding> elidedAmounts(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out;
    for (QWidget* w : widgets) {
        QString whole;
        QString shown;
        if (auto* label = qobject_cast<DeskLabel*>(w)) {
            whole = label->text();
            shown = label->shownText();
        } else if (auto* cell = qobject_cast<DeskCellText*>(w)) {
            whole = cell->spec().text;
            // A cell too narrow for its text counts as showing nothing, so the first amount in it
            // is reported wherever the cut falls.
            shown =
                DeskCellText::measure({.text = whole, .strong = cell->spec().strong}).width() > cell->width()
                    ? QString()
                    : whole;
        }
        // For other widgets both strings are empty, which cutAmount takes as uncut.
        if (const QString amount = cutAmount(whole, shown); !amount.isEmpty())
            out.append({widgetPath(w, screen.root),
                        QStringLiteral("elided amount \"%1\" shown as \"%2\"").arg(amount, shown)});
    }
    return out;
}

// On an English screen, the French blank before a colon ("Out : 500 MGA").
QList<ScreenFinding> frenchColons(const RenderedScreen& screen, const QList<ShownText>& texts)
{
    // "Out : 500" matches; "Out: 500" and "12:30" do not.
    static const QRegularExpression blankColon(QStringLiteral("(?<=\\S) :(?=\\s|$)"));
    QList<ScreenFinding> out;
    if (screen.french)
        return out;
    for (const ShownText& shown : texts)
        if (blankColon.match(shown.text).hasMatch())
            out.append(
                {widgetPath(shown.widget, screen.root),
                 QStringLiteral("a blank before a colon on an English screen in \"%1\"").arg(shown.text)});
    return out;
}
} // namespace

QList<ScreenFinding> textFindings(const RenderedScreen& screen, const QList<QWidget*>& widgets)
{
    QList<ScreenFinding> out = elidedAmounts(screen, widgets);
    // Keyed by path and reason: widgets with the same path and the same text are reported once.
    QSet<QString> seen;
    const QList<ShownText> texts = shownTexts(widgets, screen.dark);
    for (const ScreenFinding& finding : frenchColons(screen, texts))
        if (!seen.contains(finding.widget + finding.reason)) {
            seen.insert(finding.widget + finding.reason);
            out.append(finding);
        }
    for (const ShownText& shown : texts) {
        // One text may break several rules, and each gives its own finding.
        QStringList reasons;
        if (const QString key = rawKey(shown.text); !key.isEmpty())
            reasons << QStringLiteral("raw text key \"%1\"").arg(key);
        if (const QString left = placeholder(shown.text); !left.isEmpty())
            reasons << QStringLiteral("unfilled placeholder \"%1\"").arg(left);
        if (const QString run = unformattedAmount(shown.text); !run.isEmpty())
            reasons << QStringLiteral("unformatted amount \"%1\"").arg(run);
        if (!screen.french)
            if (const QString french = frenchText(shown.text); !french.isEmpty())
                reasons << QStringLiteral("French text \"%1\" on an English screen").arg(french);
        for (const QString& reason : reasons) {
            const ScreenFinding finding{widgetPath(shown.widget, screen.root),
                                        reason + QStringLiteral(" in \"%1\"").arg(shown.text)};
            if (!seen.contains(finding.widget + finding.reason)) {
                seen.insert(finding.widget + finding.reason);
                out.append(finding);
            }
        }
    }
    return out;
}
