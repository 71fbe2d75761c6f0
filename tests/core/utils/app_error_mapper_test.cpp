/*
 * Pins down how failures of several shapes become one short sentence for the user, in English or
 * French. Small builders make HTTP failures and plain-text exceptions, and table-driven tests hand
 * these to AppErrorMapper with a language code and sometimes a caller's fallback. Sentences
 * expected in several places are held as constants, while those tied to one case stand beside it.
 * The tests share no mutable state, so they can run in any order.
 */
#include "core/network/http_error.h"
#include "core/utils/app_error_mapper.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kConnectionEn = "Connection issue. Check your internet and try again.";
const QString kTimedOutEn = "Request timed out. Please try again.";
const QString kSessionEn = "Session expired. Please sign in again.";
const QString kForbiddenEn = "Action not allowed.";
const QString kNotFoundEn = "Resource not found.";
const QString kServerEn = "Server unavailable. Please try again later.";
const QString kFewMinutesEn = "Too many attempts. Please try again in a few minutes.";
const QString kDefaultEn = "Something went wrong. Please try again.";
// QString reads this narrow literal as UTF-8, so the source must stay saved in that encoding or
// the accented letters no longer compare equal.
const QString kDefaultFr = "Une erreur est survenue. Veuillez réessayer.";

// Labels the answer as JSON even with the default empty body, so status-only cases such as 403
// reach the mapper with a JSON header and nothing to parse.
HttpResponse response(int status, const QByteArray& body = {})
{
    HttpResponse answer;
    answer.statusCode = status;
    answer.bytes = body;
    answer.headers.set("Content-Type", "application/json");
    return answer;
}

// Returns a pointer to the base class so that HttpError and AppException fit in the same table
// column. Holding std::exception by value would slice off the status and the body.
std::shared_ptr<std::exception> badResponse(int status, const QByteArray& body = {})
{
    return std::make_shared<HttpError>(HttpError::Kind::BadResponse, response(status, body));
}

// Carries text but no status, so a case built with it can be recognised by its wording alone.
std::shared_ptr<std::exception> failure(const QString& text)
{
    return std::make_shared<AppException>(text);
}

} // namespace

TEST(AppErrorMapper, TooManyAttemptsWaitsInMinutesThenHours)
{
    struct Case {
        QString key;
        QString expected;
    };
    // Seconds round up to whole minutes: 90 gives 2 and 3540 gives exactly 59. From 3541 the
    // minutes would round up to 60, so the wait is told in hours, also rounded up: 7201 is one
    // second over two hours and gives 3. A missing or zero count gives the sentence without a
    // number.
    const std::vector<Case> cases = {
        {"TOO_MANY_ATTEMPTS:90", "Too many attempts. Please try again in 2 min."},
        {"TOO_MANY_ATTEMPTS:60", "Too many attempts. Please try again in 1 min."},
        {"TOO_MANY_ATTEMPTS:3540", "Too many attempts. Please try again in 59 min."},
        {"TOO_MANY_ATTEMPTS:3541", "Too many attempts. Please try again in 1 h."},
        {"TOO_MANY_ATTEMPTS:3600", "Too many attempts. Please try again in 1 h."},
        {"TOO_MANY_ATTEMPTS:7201", "Too many attempts. Please try again in 3 h."},
        {"TOO_MANY_ATTEMPTS:", kFewMinutesEn},
        {"TOO_MANY_ATTEMPTS:0", kFewMinutesEn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const AppException error(c.key);
        // The narrow function and the general one must agree, since a throttling key has to win
        // when it passes through the full list of rules.
        EXPECT_EQ(AppErrorMapper::tooManyAttemptsMessage(error, "en"), c.expected);
        EXPECT_EQ(AppErrorMapper::toUserMessage(error, "en"), c.expected);
    }
    EXPECT_EQ(AppErrorMapper::toUserMessage(AppException("TOO_MANY_ATTEMPTS:0"), "fr"),
              "Trop de tentatives. Réessayez dans quelques minutes.");
    EXPECT_EQ(AppErrorMapper::toUserMessage(AppException("TOO_MANY_ATTEMPTS:7201"), "fr"),
              "Trop de tentatives. Réessayez dans 3 h.");
    // An unrelated text gives nullopt, which lets a caller tell "not a throttling error" from
    // "throttled for an unknown time".
    EXPECT_EQ(AppErrorMapper::tooManyAttemptsMessage(AppException("Invalid code"), "en"), std::nullopt);
}

TEST(AppErrorMapper, Http429ReadsTheRetryAfterOfItsBody)
{
    // The temporary shared_ptr lives until the end of the full expression, so the dereferenced
    // error is still alive during the call. The 30 seconds round up to 1 minute.
    EXPECT_EQ(AppErrorMapper::toUserMessage(*badResponse(429, R"({"retryAfter":30})"), "en"),
              "Too many attempts. Please try again in 1 min.");
    // Without a retryAfter the status alone still selects the throttling sentence, and the
    // server's own message is not shown.
    EXPECT_EQ(AppErrorMapper::toUserMessage(*badResponse(429, R"({"message":"slow down"})"), "en"),
              kFewMinutesEn);
}

TEST(AppErrorMapper, LanguageCodesStartingWithFrAreFrench)
{
    // Upper case and both separators, hyphen and underscore, have to be accepted.
    for (const QString code : {"FR", "fr-CA", "fr_FR"})
        EXPECT_EQ(AppErrorMapper::toUserMessage(nullptr, code), kDefaultFr) << code.toStdString();
    // An unsupported language and an empty code both end in English. The null error keeps every
    // other rule out, so the language alone decides the sentence.
    for (const QString code : {"de", "en", ""})
        EXPECT_EQ(AppErrorMapper::toUserMessage(nullptr, code), kDefaultEn) << code.toStdString();
}

TEST(AppErrorMapper, AbsentErrorGivesTheCallersFallbackForItsLanguage)
{
    const ErrorFallback onlyEnglish{.en = "Could not save.", .fr = std::nullopt};
    EXPECT_EQ(AppErrorMapper::toUserMessage(nullptr, "en", onlyEnglish), "Could not save.");
    // A fallback without French gives the built-in French sentence rather than showing English
    // text to a French reader.
    EXPECT_EQ(AppErrorMapper::toUserMessage(nullptr, "fr", onlyEnglish), kDefaultFr);
    // An empty exception_ptr counts as no error at all, just like nullptr, and must not be
    // rethrown to find its type.
    EXPECT_EQ(AppErrorMapper::toUserMessage(std::exception_ptr(), "fr", {.en = "x", .fr = "Échec."}),
              "Échec.");
}

TEST(AppErrorMapper, RulesApplyInOrderFirstMatchWins)
{
    struct Case {
        const char* name;
        std::shared_ptr<std::exception> error;
        QString expected;
    };
    // Several rows satisfy two rules to fix their order. The 401 body speaks of a refused
    // connection, yet the status wins; a 400 has no sentence of its own, so the same words in its
    // body decide. Digits count anywhere in a plain text, so "amount 1500 refused" matches 500,
    // but "over 500" in the body of a 422 does not. In the throttling row, 120 is read as 2
    // minutes and the trailing 401 is ignored.
    const std::vector<Case> cases = {
        {"timeout kinds", std::make_shared<HttpError>(HttpError::Kind::ReceiveTimeout), kTimedOutEn},
        {"send timeout", std::make_shared<HttpError>(HttpError::Kind::SendTimeout), kTimedOutEn},
        {"bad certificate", std::make_shared<HttpError>(HttpError::Kind::BadCertificate),
         "Invalid secure connection."},
        {"cancelled", std::make_shared<HttpError>(HttpError::Kind::Cancelled), "Request cancelled."},
        {"connection kind", std::make_shared<HttpError>(HttpError::Kind::Connection), kConnectionEn},
        {"401 whatever its body says", badResponse(401, R"({"message":"connection refused"})"), kSessionEn},
        {"403", badResponse(403), kForbiddenEn},
        {"404", badResponse(404), kNotFoundEn},
        {"502", badResponse(502), kServerEn},
        {"400 with network words in its body", badResponse(400, R"({"message":"Connection refused"})"),
         kConnectionEn},
        {"409 body text is never shown", badResponse(409, R"({"message":"Email already used"})"),
         "Fallback."},
        {"422 body mentioning 500 stays the fallback", badResponse(422, R"({"message":"over 500"})"),
         "Fallback."},
        {"other failure, socket underlying",
         std::make_shared<HttpError>(HttpError::Kind::Other, std::nullopt,
                                     "Failed host lookup: api.example.com"),
         kConnectionEn},
        {"other failure, unknown underlying",
         std::make_shared<HttpError>(HttpError::Kind::Other, std::nullopt, "format exception"), "Fallback."},
        {"network words in a plain text", failure("SocketException: Network is unreachable"), kConnectionEn},
        {"unauthorized text", failure("Unauthorized"), kSessionEn},
        {"forbidden text", failure("Forbidden"), kForbiddenEn},
        {"Not Found in any case", failure("Wallet Not Found"), kNotFoundEn},
        {"1500 holds 500", failure("amount 1500 refused"), kServerEn},
        {"internal server", failure("Internal Server Error"), kServerEn},
        {"too many attempts beats 401", failure("TOO_MANY_ATTEMPTS:120 401"),
         "Too many attempts. Please try again in 2 min."},
        {"nothing recognised", failure("Invalid amount"), "Fallback."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets the same fallback, so a row expecting "Fallback." shows that no rule
        // matched. The mapper only borrows the pointer; the table owns the error throughout the
        // call.
        EXPECT_EQ(AppErrorMapper::toUserMessage(c.error.get(), "en", {.en = "Fallback.", .fr = std::nullopt}),
                  c.expected);
    }
}

TEST(AppErrorMapper, ReadsDecodedBodiesAndExceptionPointers)
{
    // A body that is already decoded is searched like an exception's text: "Not found" under the
    // "error" member is enough, with no status to help.
    QJsonObject body{{"error", "Not found"}};
    EXPECT_EQ(AppErrorMapper::toUserMessage(QJsonValue(body), "en"), kNotFoundEn);
    const std::exception_ptr thrown = std::make_exception_ptr(AppException("Forbidden"));
    EXPECT_EQ(AppErrorMapper::toUserMessage(thrown, "fr"), "Action non autorisee.");
    // An int can be thrown but is not a std::exception, so there is no text to read and the
    // default sentence is the only answer left.
    EXPECT_EQ(AppErrorMapper::toUserMessage(std::make_exception_ptr(42), "en"), kDefaultEn);
}

TEST(AppErrorMapper, ContainsErrorKeyIgnoresCase)
{
    // Both the text and the key differ in case here, and the key sits in the middle of the text:
    // the match is a substring search, not an equality.
    EXPECT_TRUE(AppErrorMapper::containsErrorKey(AppException("Error: INVALID CODE given"), "Invalid code"));
    // For an HTTP failure the search reaches into the response body, here its "code" member.
    EXPECT_TRUE(AppErrorMapper::containsErrorKey(*badResponse(400, R"({"code":"TOTP_CHALLENGE_EXPIRED"})"),
                                                 "TOTP_CHALLENGE_EXPIRED"));
    EXPECT_FALSE(
        AppErrorMapper::containsErrorKey(AppException("wallets must be different"), "same currency"));
    // A null error contains no key, so callers may ask without checking first.
    EXPECT_FALSE(AppErrorMapper::containsErrorKey(nullptr, "x"));
}
