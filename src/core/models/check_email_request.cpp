/*
 * Gives the request a debug text and a hash over the same two fields that equality compares.
 */
#include "core/models/check_email_request.h"

#include "core/models/debug_text.h"

#include <QHashFunctions>

QString CheckEmailRequest::debugText() const
{
    return DebugText("CheckEmailRequest").field("mail", mail).field("language", language).text();
}

size_t qHash(const CheckEmailRequest& request, size_t seed)
{
    return qHashMulti(seed, request.mail, request.language);
}
