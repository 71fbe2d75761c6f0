#pragma once
// The attachment failures that the application explains to the user, read
// from a failed upload, list, download or delete.
#include <QString>
#include <exception>
#include <optional>

enum class AttachmentError { tooLarge, typeNotAllowed, tooMany, quotaExceeded, notFound };

// The known failure behind `error`, or nothing. An HTTP failure is read from
// its status (413, then 404 when no code matches) and from the server's
// machine codes in the body's "message"; any other error from its text.
std::optional<AttachmentError> attachmentErrorOf(const std::exception_ptr& error);
std::optional<AttachmentError> attachmentErrorOf(const std::exception& error);

// "AttachmentError.tooLarge" and so on.
QString attachmentErrorName(AttachmentError error);
// The key of the error's sentence in the text tables.
QString attachmentErrorKey(AttachmentError error);
