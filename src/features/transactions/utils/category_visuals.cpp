/*
 * Chooses the icon, colour and optional logo, initial or photo with which a category is drawn.
 * categoryVisualFor asks baseVisualFor, which tries the category's names and then the description,
 * each against the brands before the keyword rules; a global category is also looked up by its
 * English name between the two. When nothing matches, the first letter on a palette colour is
 * used, and last a grey default. The lookup tables are built from the constant arrays on first
 * use. Photos are added on top, an override going before the record's own URL.
 */
#include "features/transactions/utils/category_visuals.h"

#include "core/providers/category_photo_overrides.h"
#include "core/utils/avatar_url.h"

#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace {
// One row of kGlobalTable. The key is the English name and also what kBrands and kKeywordRules
// refer to, so renaming one means changing it there too. The colour is ARGB with the alpha in the
// top byte; the logo is the base name of an SVG resource, or null.
struct GlobalEntry {
    const char* key;
    const char* icon;
    QRgb color;
    const char* logo;
};

// Icons the packaged font lacks under their own names (the rounded set's
// code points) take the nearest glyph of like meaning.
constexpr GlobalEntry kGlobalTable[] = {
    {"Food", "restaurant", 0xFFFF9500, nullptr},
    {"Drinks", "local_cafe", 0xFF8B5E3C, nullptr},
    {"Transportation", "directions_car_filled", 0xFF0A84FF, nullptr},
    {"Shopping", "shopping_bag", 0xFFFF2D55, nullptr},
    {"Entertainment", "theater_comedy", 0xFFAF52DE, nullptr},
    {"Health", "favorite", 0xFFFF3B30, nullptr},
    {"Education", "school", 0xFF5856D6, nullptr},
    {"Housing", "home", 0xFF8E6E53, nullptr},
    {"Rent", "key", 0xFF8E6E53, nullptr},
    {"Water", "water_drop", 0xFF32ADE6, nullptr},
    {"Electricity", "bolt", 0xFFFFCC00, nullptr},
    {"Water & Electricity", "electrical_services", 0xFFFFCC00, nullptr},
    {"Gas", "local_fire_department", 0xFFFF6B00, nullptr},
    {"Internet", "wifi", 0xFF007AFF, nullptr},
    {"Phone Bill", "smartphone", 0xFF64748B, nullptr},
    {"Personal Care", "spa", 0xFFFF6482, nullptr},
    {"Insurance", "shield", 0xFF30B0C7, nullptr},
    {"Gifts & Donations", "card_giftcard", 0xFFFF375F, nullptr},
    {"Netflix Subscription", "live_tv", 0xFFE50914, "netflix"},
    {"Spotify Subscription", "music_note", 0xFF1DB954, "spotify"},
    {"Disney+ Subscription", "movie_filter", 0xFF113CCF, "disney_plus"},
    {"Amazon Prime Subscription", "shopping_cart", 0xFF00A8E1, "amazon_prime"},
    {"YouTube Premium Subscription", "smart_display", 0xFFFF0000, "youtube"},
    {"Apple Music Subscription", "headphones", 0xFFFA243C, "apple_music"},
    {"Deezer Subscription", "graphic_eq", 0xFFA238FF, "deezer"},
    {"Canal+ Subscription", "tv", 0xFF1C1C1E, "canal_plus"},
    {"Other Streaming", "ondemand_video", 0xFF8E8E93, nullptr},
    {"Software Subscriptions", "apps", 0xFF5E5CE6, nullptr},
    {"Magazine & Press", "newspaper", 0xFFAF8354, nullptr},
    {"Other Subscriptions", "subscriptions", 0xFF8E8E93, nullptr},
    {"Sports & Fitness", "fitness_center", 0xFF30D158, nullptr},
    {"Travel", "flight", 0xFF64D2FF, nullptr},
    {"Other Expenses", "keyboard_control", 0xFF8E8E93, nullptr},
    {"Main Salary", "payments", 0xFF34C759, nullptr},
    {"Additional Salary", "add_card", 0xFF34C759, nullptr},
    {"Bonus", "emoji_events", 0xFFFFD60A, nullptr},
    {"Freelance Income", "laptop_mac", 0xFF0A84FF, nullptr},
    {"Business Income", "storefront", 0xFF5856D6, nullptr},
    {"Investment Income", "trending_up", 0xFF34C759, nullptr},
    {"Rental Income", "real_estate_agent", 0xFF8E6E53, nullptr},
    {"Pension", "savings", 0xFF64748B, nullptr},
    {"Allowance", "account_balance_wallet", 0xFF30B0C7, nullptr},
    {"Gift Received", "card_giftcard", 0xFFFF375F, nullptr},
    {"Refund", "currency_exchange", 0xFF0A84FF, nullptr},
    {"Other Income", "attach_money", 0xFF8E8E93, nullptr},
    {"Interest", "percent", 0xFF34C759, nullptr},
    {"Meal Vouchers", "lunch_dining", 0xFFFF6B35, nullptr},
};

// Brand key (compacted, lower-case) → the global entry whose look it takes.
constexpr std::pair<const char*, const char*> kBrands[] = {
    {"indrive", nullptr},
    {"netflix", "Netflix Subscription"},
    {"spotify", "Spotify Subscription"},
    {"disney", "Disney+ Subscription"},
    {"primevideo", "Amazon Prime Subscription"},
    {"amazonprime", "Amazon Prime Subscription"},
    {"youtube", "YouTube Premium Subscription"},
    {"applemusic", "Apple Music Subscription"},
    {"deezer", "Deezer Subscription"},
    {"canal+", "Canal+ Subscription"},
};

// Applied in this order to normalised text; the first name that matches any
// rule decides.
constexpr std::pair<const char*, const char*> kKeywordRules[] = {
    {R"(\b(jirama)\b)", "Water & Electricity"},
    {R"(\b(eau|water|rano)\b)", "Water"},
    {R"(\b(electricite|electricity|courant|jiro)\b)", "Electricity"},
    {R"(\b(cafe|coffee|tea|boissons?|drinks?|jus|juice|soda|bieres?|beer|thb)\b)", "Drinks"},
    {R"(\b(taxi|taxis|transports?|bus|taxibe|uber|bolt|yango|carburant|essence|gasoil|fuel|moto|voiture|car|parking|peage)\b)",
     "Transportation"},
    {R"(\b(titres?[ -]restaurants?|tickets?[ -]restos?|tickets?[ -]restaurants?|meal vouchers?|swile|pluxee|edenred)\b)",
     "Meal Vouchers"},
    {R"(\b(nourriture|food|repas|meals?|restaurants?|resto|manger|aliments?|alimentation|bouffe|sakafo|snacks?|pizza|burgers?|dejeuner|diner|petit dej)\b)",
     "Food"},
    {R"(\b(courses|shopping|achats?|marche|supermarche|shoprite|vetements?|clothes)\b)", "Shopping"},
    {R"(\b(loyer|rent|location)\b)", "Rent"},
    {R"(\b(maison|logement|housing|menage)\b)", "Housing"},
    {R"(\b(internet|wifi|fibre|data)\b)", "Internet"},
    {R"(\b(telephone|phone|credit|airtime|recharge|forfait|telma|orange|airtel|yas)\b)", "Phone Bill"},
    {R"(\b(gaz|gas|charbon)\b)", "Gas"},
    {R"(\b(sante|health|medecin|docteur|pharmacie|hopital|medicaments?|clinique)\b)", "Health"},
    {R"(\b(ecole|ecolage|school|education|formation|cours|universite|etudes?)\b)", "Education"},
    {R"(\b(cadeaux?|gifts?|dons?|donation|eglise|church|dime)\b)", "Gifts & Donations"},
    {R"(\b(sport|sports|gym|fitness|foot)\b)", "Sports & Fitness"},
    {R"(\b(voyages?|travel|vacances|avion|flight|hotel)\b)", "Travel"},
    {R"(\b(assurances?|insurance)\b)", "Insurance"},
    {R"(\b(coiffure|coiffeur|beaute|beauty|soins?|care|cosmetiques?)\b)", "Personal Care"},
    {R"(\b(loisirs?|cinema|sorties?|jeux|games?|entertainment|fete|soiree)\b)", "Entertainment"},
    {R"(\b(abonnements?|subscriptions?)\b)", "Other Subscriptions"},
    {R"(\b(salaires?|salary|paie|payroll)\b)", "Main Salary"},
    {R"(\b(primes?|bonus)\b)", "Bonus"},
    {R"(\b(freelance|mission|missions)\b)", "Freelance Income"},
    {R"(\b(business|commerce|ventes?|boutique|sales)\b)", "Business Income"},
    {R"(\b(interets?|interest)\b)", "Interest"},
    {R"(\b(remboursements?|refunds?)\b)", "Refund"},
    {R"(\b(epargne|savings?)\b)", "Pension"},
};

// initialVisual takes the hash modulo 8, so the number of colours must stay in step with it.
// Reordering them changes the colour of categories already on screen.
constexpr QRgb kInitialPalette[] = {0xFF5856D6, 0xFFFF9500, 0xFF34C759, 0xFFFF2D55,
                                    0xFF0A84FF, 0xFFAF52DE, 0xFF30B0C7, 0xFFFF6B00};

CategoryVisual visualOf(const GlobalEntry& entry)
{
    CategoryVisual visual;
    visual.icon = QLatin1String(entry.icon);
    visual.color = QColor::fromRgba(entry.color);
    // The logo "netflix" becomes :/assets/subscription-logos/netflix.svg.
    if (entry.logo)
        visual.logoAsset =
            QStringLiteral(":/assets/subscription-logos/%1.svg").arg(QLatin1String(entry.logo));
    return visual;
}

// Keys are matched with their exact capitals and must be unique, because a second insert under the
// same key replaces the first.
const QHash<QString, CategoryVisual>& globalTable()
{
    static const QHash<QString, CategoryVisual> table = [] {
        QHash<QString, CategoryVisual> result;
        for (const GlobalEntry& entry : kGlobalTable)
            result.insert(QLatin1String(entry.key), visualOf(entry));
        return result;
    }();
    return table;
}

// A list and not a hash, since matchBrand tests whether a name contains the key and takes the
// first hit in table order.
const std::vector<std::pair<QString, CategoryVisual>>& brandTable()
{
    static const std::vector<std::pair<QString, CategoryVisual>> table = [] {
        std::vector<std::pair<QString, CategoryVisual>> result;
        for (const auto& [key, globalKey] : kBrands) {
            // value() answers a default-constructed visual for an unknown key, so a global key
            // must be spelt exactly as in kGlobalTable. The entry with a null key has no global
            // counterpart and gets its look here.
            const CategoryVisual visual = globalKey ? globalTable().value(QLatin1String(globalKey))
                                                    : visualOf({key, "local_taxi", 0xFFA7E92F, "indrive"});
            result.emplace_back(QString::fromUtf8(key), visual);
        }
        return result;
    }();
    return table;
}

// Compiled once, on first use, for the life of the process.
const std::vector<std::pair<QRegularExpression, QString>>& keywordRules()
{
    static const std::vector<std::pair<QRegularExpression, QString>> rules = [] {
        std::vector<std::pair<QRegularExpression, QString>> result;
        for (const auto& [pattern, key] : kKeywordRules) {
            QRegularExpression expression(QString::fromLatin1(pattern));
            // Has the pattern compiled here and not at its first match.
            expression.optimize();
            result.emplace_back(std::move(expression), QString::fromLatin1(key));
        }
        return result;
    }();
    return rules;
}

// Lower case with French accents removed; spaces and punctuation stay.
QString normalize(const QString& text)
{
    QString result;
    const QString lower = text.toLower();
    result.reserve(lower.size());
    for (const QChar c : lower) {
        // The keyword patterns are written without accents, so "Électricité" has to become
        // "electricite" to match. The text is already in lower case here, which is why no capitals
        // are listed.
        switch (c.unicode()) {
        case u'à':
        case u'â':
        case u'ä':
            result.append(u'a');
            break;
        case u'é':
        case u'è':
        case u'ê':
        case u'ë':
            result.append(u'e');
            break;
        case u'î':
        case u'ï':
            result.append(u'i');
            break;
        case u'ô':
        case u'ö':
            result.append(u'o');
            break;
        case u'ù':
        case u'û':
        case u'ü':
            result.append(u'u');
            break;
        case u'ç':
            result.append(u'c');
            break;
        // One letter becomes two, so the result can outgrow the reserved size; append then
        // enlarges it.
        case u'œ':
            result.append(QLatin1String("oe"));
            break;
        default:
            result.append(c);
        }
    }
    return result;
}

// Expects normalised names. Blanks, hyphens, underscores and dots are dropped, so "prime video"
// and "prime-video" both contain "primevideo", while the plus sign of "canal+" is kept. Every
// brand is tried on one name before the next name is looked at.
std::optional<CategoryVisual> matchBrand(const QStringList& names)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s\-_.])"));
    // Taken by copy because it is compacted. The caller's list must keep its separators:
    // matchKeywords needs them for the word boundaries.
    for (QString name : names) {
        name.remove(separators);
        for (const auto& [key, visual] : brandTable()) {
            if (name.contains(key))
                return visual;
        }
    }
    return std::nullopt;
}

// Name order goes before rule order: all rules are tried on the first name before the second is
// read. Within a name the table order decides, so "titre restaurant" gives Meal Vouchers, whose
// rule stands before the Food rule that would match as well.
std::optional<CategoryVisual> matchKeywords(const QStringList& names, const QString& type)
{
    for (const QString& name : names) {
        for (const auto& [expression, ruleKey] : keywordRules()) {
            if (!expression.match(name).hasMatch())
                continue;
            // The same words mean rent paid in an expense and rent received in an income, so the
            // type chooses between two entries.
            const QString key =
                ruleKey == u"Rent" && type == u"income" ? QStringLiteral("Rental Income") : ruleKey;
            // A rule whose key is not in the table is passed over and the search goes on.
            if (const auto it = globalTable().constFind(key); it != globalTable().constEnd())
                return *it;
        }
    }
    return std::nullopt;
}

// Uses the French name, or the English one when that is blank; with both blank there is no letter
// to show and the caller falls back to the default.
std::optional<CategoryVisual> initialVisual(const TransactionCategory& category)
{
    QString name = category.value.value(QStringLiteral("fr")).trimmed();
    if (name.isEmpty())
        name = category.value.value(QStringLiteral("en")).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // Read as a whole code point, so a name that starts with an emoji does not yield half a
    // surrogate pair.
    const char32_t first = name.toUcs4().constFirst();
    // Hashing the lower-case name gives a category the same colour each time, however it is
    // capitalised. The modulo keeps h below 2^31, so the product fits in qint64 and the index is
    // never negative. For "ab": 97, then 97 * 31 + 98 = 3105, and 3105 % 8 = 1, the second colour.
    qint64 h = 0;
    for (const QChar c : name.toLower())
        h = (h * 31 + c.unicode()) % (qint64(1) << 31);
    // Starting from the default keeps its icon; only the initial and the colour differ.
    CategoryVisual visual = defaultCategoryVisual();
    visual.initial = QString::fromUcs4(&first, 1).toUpper();
    visual.color = QColor::fromRgba(kInitialPalette[h % 8]);
    return visual;
}

// A category's names in the order of the server's record: French first, then
// the other languages. (A parsed JSON object keeps its keys sorted, which
// would put English first.)
QStringList namesInRecordOrder(const TransactionCategory& category)
{
    const QString french = QStringLiteral("fr");
    QStringList ordered;
    if (const auto it = category.value.constFind(french); it != category.value.constEnd())
        ordered.append(*it);
    for (auto it = category.value.constBegin(); it != category.value.constEnd(); ++it) {
        if (it.key() != french)
            ordered.append(*it);
    }
    return ordered;
}

CategoryVisual baseVisualFor(const std::optional<TransactionCategory>& category,
                             const std::optional<QString>& description)
{
    // Without a category the type counts as expense, so a description with "loyer" gives Rent and
    // not Rental Income.
    const QString type = category ? category->type : QStringLiteral("expense");
    if (category) {
        QStringList names;
        for (const QString& name : namesInRecordOrder(*category))
            names.append(normalize(name));
        // Brands go first because they are more specific: "Orange Deezer" takes the Deezer look,
        // although "orange" alone is a Phone Bill keyword.
        if (auto visual = matchBrand(names))
            return *visual;
        // Looks up the English name as recorded, not the normalised one, since the table keys have
        // capitals. A user's own category named "Food" skips this step and reaches the same entry
        // through the keywords.
        if (category->isGlobal) {
            if (auto visual = globalCategoryVisual(category->value.value(QStringLiteral("en"))))
                return *visual;
        }
        if (auto visual = matchKeywords(names, type))
            return *visual;
    }
    // Read only when the names matched nothing, and still before the initial. A category with an
    // unknown name can thus take its look from the transaction's description.
    if (description && !description->trimmed().isEmpty()) {
        const QStringList text{normalize(description->trimmed())};
        if (auto visual = matchBrand(text))
            return *visual;
        if (auto visual = matchKeywords(text, type))
            return *visual;
    }
    if (!category)
        return defaultCategoryVisual();
    return initialVisual(*category).value_or(defaultCategoryVisual());
}
} // namespace

// Both the last resort of baseVisualFor and the starting point of initialVisual, so a change here
// shows in both.
CategoryVisual defaultCategoryVisual()
{
    CategoryVisual visual;
    visual.icon = QStringLiteral("category");
    visual.color = QColor::fromRgba(0xFF8E8E93);
    return visual;
}

CategoryVisual categoryVisualFor(const std::optional<TransactionCategory>& category,
                                 const std::optional<QString>& description)
{
    const CategoryVisual base = baseVisualFor(category, description);
    // A global category whose record has no photo returns here without a look at the overrides. A
    // user's own category gets its id and the photo lookup in any case, even when the lookup finds
    // no URL.
    if (category && (!category->isGlobal || category->photoUrl))
        return base.copyWith(category->id, categoryPhotoUrlFor(category));
    return base;
}

// Outer blanks are ignored but letter case counts: " Food " is found, "food" is not.
std::optional<CategoryVisual> globalCategoryVisual(const std::optional<QString>& name)
{
    if (!name)
        return std::nullopt;
    const auto it = globalTable().constFind(name->trimmed());
    if (it == globalTable().constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> categoryPhotoUrlFor(const std::optional<TransactionCategory>& category)
{
    if (!category)
        return std::nullopt;
    // An override that holds nothing still counts as one: the record's photoUrl is then not used.
    // That is why presence is tested with constFind and not by the value.
    const CategoryPhotoMap& overrides = categoryPhotoOverrides().state();
    if (const auto it = overrides.constFind(category->id); it != overrides.constEnd())
        return avatarUrlFrom(*it);
    return avatarUrlFrom(category->photoUrl);
}

// Passing nothing stores an empty override; it does not remove the entry and so does not bring the
// record's photo back.
void setCategoryPhotoOverride(qint64 categoryId, const std::optional<QString>& photoUrl)
{
    categoryPhotoOverrides().set(categoryId, photoUrl);
}
