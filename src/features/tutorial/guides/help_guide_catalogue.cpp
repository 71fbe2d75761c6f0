/*
 * Turns the JSON guide table into the help guides of each area. At static initialization, the end
 * of the code gives the registry one function per area. Such a function goes to the shared table,
 * which is parsed on first use and kept, picks the entries whose area name maps to its area, and
 * attaches to copies of them the actions set at that moment. Actions live in a map apart from the
 * table, so they can be set or cleared at any time without parsing again, and the next list built
 * shows the change.
 */
#include "features/tutorial/guides/help_guide_catalogue.h"

#include "core/config/app_config.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// Ties the "area" text of a JSON entry to its enum value, by exact spelling. A new area needs a
// line here and a registration at the end, or its guides reach no registered list.
const QHash<QString, GuideArea>& areaNames()
{
    static const QHash<QString, GuideArea> names{{QStringLiteral("setup"), GuideArea::setup},
                                                 {QStringLiteral("home"), GuideArea::home},
                                                 {QStringLiteral("transactions"), GuideArea::transactions},
                                                 {QStringLiteral("wallets"), GuideArea::wallets},
                                                 {QStringLiteral("planning"), GuideArea::planning},
                                                 {QStringLiteral("budget"), GuideArea::budget},
                                                 {QStringLiteral("goals"), GuideArea::goals},
                                                 {QStringLiteral("subscriptions"), GuideArea::subscriptions},
                                                 {QStringLiteral("assistant"), GuideArea::assistant},
                                                 {QStringLiteral("analytics"), GuideArea::analytics},
                                                 {QStringLiteral("profile"), GuideArea::profile}};
    return names;
}

// A function-local static is built on first use, so an action can be set during static
// initialization, whatever the order of the source files.
QHash<QString, HelpGuideCatalogue::Action>& actions()
{
    static QHash<QString, HelpGuideCatalogue::Action> table;
    return table;
}

// A missing or non-object value gives a pair of empty strings, because Qt's JSON conversions
// return empty defaults rather than fail.
L pairOf(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    return {object.value(QLatin1String("fr")).toString(), object.value(QLatin1String("en")).toString()};
}

// Lines that name a setting show its value, or go when it is empty.
QString linesOf(const QJsonValue& value)
{
    static const QRegularExpression kSetting(QStringLiteral("\\{setting:([A-Z0-9_]+)\\}"));
    QStringList lines;
    for (const QJsonValue& entry : value.toArray()) {
        QString line = entry.toString();
        // One placeholder is looked up per line. With KEY set to " abc ", the line "Write to
        // {setting:KEY}." becomes "Write to abc."; with KEY blank or only spaces, the whole line
        // is dropped, its other words included.
        const QRegularExpressionMatch setting = kSetting.match(line);
        if (setting.hasMatch()) {
            const QString configured = AppConfig::current().value(setting.captured(1)).trimmed();
            if (configured.isEmpty())
                continue;
            line.replace(setting.capturedStart(), setting.capturedLength(), configured);
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

const QList<std::pair<QString, HelpGuide>>& table()
{
    // The lambda runs once, in a thread-safe way, on the first call. If the resource does not
    // open, the empty list is kept for the life of the process and every area has no guides.
    static const QList<std::pair<QString, HelpGuide>> guides = [] {
        QFile file(QStringLiteral(":/assets/help/guides.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QList<std::pair<QString, HelpGuide>>{};
        return HelpGuideCatalogue::parse(file.readAll());
    }();
    return guides;
}

QList<HelpGuide> areaGuides(GuideArea area)
{
    QList<HelpGuide> guides;
    for (const auto& [name, guide] : table()) {
        // A name that is not in the map is skipped in silence, so a misspelt area in the JSON
        // hides its guide.
        const auto found = areaNames().constFind(name);
        if (found == areaNames().cend() || *found != area)
            continue;
        // The table is shared and const, so the action goes on a copy. An id without an action
        // gets an empty function.
        HelpGuide shown = guide;
        shown.open = actions().value(guide.id);
        guides.append(std::move(shown));
    }
    return guides;
}

// The area is a template argument so that each area has a plain function without parameters to
// register.
template <GuideArea area> QList<HelpGuide> registered()
{
    return areaGuides(area);
}
} // namespace

namespace HelpGuideCatalogue {

// Setting an action again for the same id replaces the earlier one.
void setAction(const QString& guideId, Action action)
{
    actions().insert(guideId, std::move(action));
}

void clearActions()
{
    actions().clear();
}

QList<HelpGuide> guides(GuideArea area)
{
    return areaGuides(area);
}

QList<std::pair<QString, HelpGuide>> parse(const QByteArray& json)
{
    // Text that is not valid JSON, or has no "guides" array, ends as an empty array here and so as
    // an empty result.
    QList<std::pair<QString, HelpGuide>> guides;
    const QJsonArray entries =
        QJsonDocument::fromJson(json).object().value(QLatin1String("guides")).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        HelpGuide guide{.id = entry.value(QLatin1String("id")).toString(),
                        .icon = entry.value(QLatin1String("icon")).toString(),
                        .color = QColor(entry.value(QLatin1String("color")).toString()),
                        .title = pairOf(entry.value(QLatin1String("title"))),
                        .summary = pairOf(entry.value(QLatin1String("summary"))),
                        .sections = {}};
        // The id and the French title are the required fields; an empty English title does not
        // drop the guide.
        if (guide.id.isEmpty() || guide.title.fr.isEmpty())
            continue;
        for (const QJsonValue& keyword : entry.value(QLatin1String("keywords")).toArray())
            guide.keywords.append(keyword.toString());
        for (const QJsonValue& item : entry.value(QLatin1String("sections")).toArray()) {
            const QJsonObject section = item.toObject();
            const QJsonObject body = section.value(QLatin1String("body")).toObject();
            HelpSection read{
                .title = pairOf(section.value(QLatin1String("title"))),
                .body = {linesOf(body.value(QLatin1String("fr"))), linesOf(body.value(QLatin1String("en")))}};
            for (const QJsonValue& tip : section.value(QLatin1String("tips")).toArray())
                read.tips.append(pairOf(tip));
            guide.sections.append(std::move(read));
        }
        guides.append({entry.value(QLatin1String("area")).toString(), std::move(guide)});
    }
    return guides;
}

} // namespace HelpGuideCatalogue

namespace {
// The && chain stops at the first registration that returns false, and the areas after it are then
// not registered.
[[maybe_unused]] const bool registeredAll =
    TutorialRegistry::registerGuides(GuideArea::setup, registered<GuideArea::setup>) &&
    TutorialRegistry::registerGuides(GuideArea::home, registered<GuideArea::home>) &&
    TutorialRegistry::registerGuides(GuideArea::transactions, registered<GuideArea::transactions>) &&
    TutorialRegistry::registerGuides(GuideArea::wallets, registered<GuideArea::wallets>) &&
    TutorialRegistry::registerGuides(GuideArea::planning, registered<GuideArea::planning>) &&
    TutorialRegistry::registerGuides(GuideArea::budget, registered<GuideArea::budget>) &&
    TutorialRegistry::registerGuides(GuideArea::goals, registered<GuideArea::goals>) &&
    TutorialRegistry::registerGuides(GuideArea::subscriptions, registered<GuideArea::subscriptions>) &&
    TutorialRegistry::registerGuides(GuideArea::assistant, registered<GuideArea::assistant>) &&
    TutorialRegistry::registerGuides(GuideArea::analytics, registered<GuideArea::analytics>) &&
    TutorialRegistry::registerGuides(GuideArea::profile, registered<GuideArea::profile>);
} // namespace
