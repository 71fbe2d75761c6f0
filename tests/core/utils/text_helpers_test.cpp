/*
 * Checks small text functions: finding and typing one-time codes, resolving avatar addresses,
 * folding text for search and grouping digits. Nearly all are pure functions tested from tables of
 * input and result. The avatar test is the exception: it replaces the current AppConfig, which the
 * other tests share, and puts it back at the end.
 */
#include "core/config/app_config.h"
#include "core/utils/avatar_url.h"
#include "core/utils/extract_otp_code.h"
#include "core/utils/fold_for_search.h"
#include "core/utils/fold_french_letter.h"
#include "core/utils/group_thousands.h"
#include "core/utils/otp_code_input_formatter.h"

#include <gtest/gtest.h>

TEST(ExtractOtpCode, FindsSixDigitsWholeOrInHalves)
{
    struct Case {
        std::optional<QString> text;
        std::optional<QString> code;
    };
    // Six digits count only as a run of their own or as two halves of three around a short
    // separator. Seven in a row are refused rather than cut, and "12345 678901" skips the run of
    // five to find the six. The Arabic-Indic digits are Unicode digits too, but only ASCII ones
    // are accepted.
    const std::vector<Case> cases = {
        {"Your code is 482913.", "482913"},
        {"482 913", "482913"},
        {"482-913", "482913"},
        {"482.913", "482913"},
        {"482 - 913", "482913"},
        {"482\n913", "482913"},
        {"1234567", std::nullopt},
        {"12345 678901", "678901"},
        {"482a913", std::nullopt},
        {QStringLiteral("\u0664\u0668\u0662\u0669\u0661\u0663"), std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("<absent>").toStdString());
        EXPECT_EQ(extractOtpCode(c.text), c.code);
    }
}

TEST(OtpCodeInputFormatter, KeepsSixDigitsAndTakesPastedCodes)
{
    struct Case {
        QString before;
        QString after;
        QString shown;
    };
    // Everything but digits is dropped, then the rest is cut at six. Unlike extraction, an
    // overlong paste is therefore shortened: "1234567890" gives "123456".
    const std::vector<Case> cases = {
        {"123456", "1234567", "123456"}, {"123", "123a", "123"},       {"", "Code: 482-913", "482913"},
        {"", "12 34 56", "123456"},      {"", "1234567890", "123456"}, {"12", "12 3", "123"},
    };
    const OtpCodeInputFormatter formatter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.toStdString());
        // The carets go in at 0 and 1, so finding the caret at the end of the shown text proves
        // that the formatter places it itself.
        const TextEditingValue shown = formatter.formatEditUpdate(TextEditingValue::withCaret(c.before, 0),
                                                                  TextEditingValue::withCaret(c.after, 1));
        EXPECT_EQ(shown, TextEditingValue::withCaret(c.shown, static_cast<int>(c.shown.size())));
    }
}

TEST(AvatarUrlFrom, ResolvesServerPathsAndRefusesLocalFiles)
{
    const AppConfig saved = AppConfig::current();
    AppConfig config;
    // The trailing slash is deliberate: joined with "/uploads/a.png" as well as "uploads/a.png",
    // it must give exactly one slash.
    config.set("API_URL", "https://api.zelk.test/");
    AppConfig::setCurrent(config);
    struct Case {
        std::optional<QString> stored;
        std::optional<QString> url;
    };
    // Only http or https followed by "//" counts as a full address, in any case of letters.
    // "http:uploads/a.png" lacks the slashes, so it is treated as a server path and joined to the
    // base.
    const std::vector<Case> cases = {
        {"  https://cdn.zelk.test/a.png ", "https://cdn.zelk.test/a.png"},
        {"HTTP://cdn.zelk.test/a.png", "HTTP://cdn.zelk.test/a.png"},
        {"file:///home/me/a.png", std::nullopt},
        {"uploads/a.png", "https://api.zelk.test/uploads/a.png"},
        {"/uploads/a.png", "https://api.zelk.test/uploads/a.png"},
        {"http:uploads/a.png", "https://api.zelk.test/http:uploads/a.png"},
        {"  ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<absent>").toStdString());
        EXPECT_EQ(avatarUrlFrom(c.stored), c.url);
    }
    AppConfig::setCurrent(saved);
}

TEST(FoldForSearch, LowersRemovesFrenchAccentsAndSqueezesBlanks)
{
    EXPECT_EQ(foldForSearch("  Crème   Brûlée\t"), "creme brulee");
    EXPECT_EQ(foldForSearch(QStringLiteral("Œuf À LA coque")), "oeuf a la coque");
    EXPECT_EQ(foldForSearch(QStringLiteral("Ça\nÇa")), QStringLiteral("ca ca"));
    // Only accents used in French are removed: Å and ø keep their shape but are lowered, while the
    // ligature Æ opens into two letters.
    EXPECT_EQ(foldForSearch(QStringLiteral("Åse Ærø ß")), QStringLiteral("åse aerø ß"));
}

TEST(FoldFrenchLetter, FoldsOnlyTheFrenchAccentsOfOneLetter)
{
    // The last six stay as they are.
    const QString from = QStringLiteral("àâäéèêëîïôöùûüçáñœÉa1");
    // One letter must give one letter, so œ stays here, although foldForSearch opens it to "oe".
    // Capitals such as É are not folded either.
    const QString to = QStringLiteral("aaaeeeeiioouuucáñœÉa1");
    ASSERT_EQ(from.size(), to.size());
    for (int i = 0; i < from.size(); ++i)
        EXPECT_EQ(QChar(foldFrenchLetter(from[i].unicode())), to[i]) << i;
}

TEST(GroupThousands, GroupsByThreeFromTheRight)
{
    // Lengths that are a multiple of three, such as 123456, must not start with a blank.
    const QList<std::pair<QString, QString>> cases = {{"", ""},
                                                      {"7", "7"},
                                                      {"123", "123"},
                                                      {"1234", "1 234"},
                                                      {"123456", "123 456"},
                                                      {"1234567", "1 234 567"}};
    for (const auto& [digits, grouped] : cases)
        EXPECT_EQ(groupThousands(digits), grouped) << digits.toStdString();
    // The caller may choose another separator, here the narrow no-break space.
    EXPECT_EQ(groupThousands(u"1234567", QChar(0x202F)), QStringLiteral("1\u202F234\u202F567"));
}
