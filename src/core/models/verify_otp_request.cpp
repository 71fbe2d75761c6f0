/*
 * Hashes both fields, as the defaulted equality compares both; the debug text is built from the
 * mail alone.
 */
#include "core/models/verify_otp_request.h"

#include "core/models/debug_text.h"

#include <QHashFunctions>

QString VerifyOtpRequest::debugText() const
{
    return DebugText("VerifyOtpRequest").field("mail", mail).text();
}

size_t qHash(const VerifyOtpRequest& request, size_t seed)
{
    return qHashMulti(seed, request.mail, request.code);
}
