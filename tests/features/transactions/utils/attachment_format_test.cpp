/*
 * Checks the helpers around attachments: the MIME type and extension derived from a name, the file
 * size text in French and English, and the mapping from a caught failure to an AttachmentError.
 * The mapping cases pass different exception types through one function and expect nothing when
 * the failure is not a known one.
 */
#include "core/network/http_error.h"
#include "features/transactions/utils/attachment_error.h"
#include "features/transactions/utils/attachment_format.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {
// Builds the error of a server that did answer. The header says JSON whatever the body is, so the
// cases with "<html>" or bare text also check that an unparsable body is coped with.
HttpError answered(int status, const QByteArray& body)
{
    HttpResponse response;
    response.statusCode = status;
    response.bytes = body;
    response.headers.set("Content-Type", "application/json");
    return HttpError(HttpError::Kind::BadResponse, response);
}
} // namespace

TEST(AttachmentFormat, MimeTypeComesFromTheLastExtension)
{
    // Case is ignored and only the last extension counts: "archive.tar.gz" is judged by "gz",
    // which has no type of its own here and gets the generic one.
    const QList<std::pair<QString, QString>> cases{
        {"Scan.PDF", "application/pdf"},
        {"photo.HEIF", "image/heic"},
        {"a.jpeg", "image/jpeg"},
        {"b.webp", "image/webp"},
        {"noextension", "application/octet-stream"},
        {"archive.tar.gz", "application/octet-stream"},
    };
    for (const auto& [name, mime] : cases)
        EXPECT_EQ(attachmentMimeType(name), mime) << name.toStdString();
    // A MIME type is accepted as well as a file name, and a null string falls back to "bin".
    EXPECT_EQ(attachmentExtension(QStringLiteral("IMAGE/PNG")), QStringLiteral("png"));
    EXPECT_EQ(attachmentExtension(QString()), QStringLiteral("bin"));
}

TEST(AttachmentFormat, FileSizesInBothLanguages)
{
    // Units change at 1024 and 1048576 bytes. Kilobytes are rounded to whole numbers: 1536 / 1024
    // = 1.5 is shown as 2, and 1048575 stays "1024 KB" without moving up a unit. Megabytes keep
    // one decimal unless it is zero, so 1572864 gives 1.5.
    const QList<std::tuple<qint64, QString, QString>> cases{
        {0, "0 o", "0 B"},
        {1023, "1023 o", "1023 B"},
        {1024, "1 Ko", "1 KB"},
        {1536, "2 Ko", "2 KB"},
        {1048575, "1024 Ko", "1024 KB"},
        {1048576, "1 Mo", "1 MB"},
        {1572864, "1,5 Mo", "1.5 MB"},
        {10485760, "10 Mo", "10 MB"},
    };
    for (const auto& [bytes, french, english] : cases) {
        EXPECT_EQ(formatFileSize(bytes, QStringLiteral("fr")), french) << bytes;
        EXPECT_EQ(formatFileSize(bytes, QStringLiteral("en")), english) << bytes;
    }
}

TEST(AttachmentErrors, KnownFailuresAreReadFromStatusAndCodes)
{
    struct Case {
        const char* what;
        std::exception_ptr error;
        std::optional<AttachmentError> expected;
    };
    // The order of the rules matters: status 413 decides alone, then a code in the message, in
    // either case, and only then status 404. Errors without a response are searched for codes, but
    // the digits 404 in their text mean nothing.
    const QList<Case> cases{
        {"413 whatever the body", std::make_exception_ptr(answered(413, "<html>")),
         AttachmentError::tooLarge},
        {"a list message in lower case",
         std::make_exception_ptr(answered(400, R"({"message":["too_many_files"]})")),
         AttachmentError::tooMany},
        {"a code beats 404", std::make_exception_ptr(answered(404, R"({"message":"FILE_TYPE_NOT_ALLOWED"})")),
         AttachmentError::typeNotAllowed},
        {"404 without a code", std::make_exception_ptr(answered(404, R"({"message":"Not Found"})")),
         AttachmentError::notFound},
        {"a text body", std::make_exception_ptr(answered(400, "FILE_QUOTA_EXCEEDED")),
         AttachmentError::quotaExceeded},
        {"a time-out", std::make_exception_ptr(HttpError(HttpError::Kind::ReceiveTimeout)), std::nullopt},
        {"a plain error with a code", std::make_exception_ptr(AppException("upload: file_too_large")),
         AttachmentError::tooLarge},
        {"a plain error is never not-found", std::make_exception_ptr(std::runtime_error("404 not found")),
         std::nullopt},
        {"no error", nullptr, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attachmentErrorOf(c.error), c.expected) << c.what;
    EXPECT_EQ(attachmentErrorName(AttachmentError::quotaExceeded),
              QStringLiteral("AttachmentError.quotaExceeded"));
    EXPECT_EQ(attachmentErrorKey(AttachmentError::typeNotAllowed), QStringLiteral("attachments_error_type"));
}
