/*
 * Turns a caught exception into one sentence for the user, trying the known attachment failures
 * first and the general mapper after them.
 */
#include "features/transactions/widgets/attachment_error_message.h"

#include "core/utils/app_error_mapper.h"
#include "features/transactions/utils/attachment_error.h"

QString attachmentErrorMessage(const std::exception_ptr& error, const AppLocalizations& localizations,
                               const QString& fallback)
{
    if (const std::optional<AttachmentError> known = attachmentErrorOf(error))
        return localizations.translate(attachmentErrorKey(*known));
    const QString language = localizations.isFrench() ? QStringLiteral("fr") : QStringLiteral("en");
    // Only the slot of the language passed to the mapper is filled; the other keeps its default.
    ErrorFallback fallbacks;
    if (localizations.isFrench())
        fallbacks.fr = fallback;
    else
        fallbacks.en = fallback;
    return AppErrorMapper::toUserMessage(error, language, fallbacks);
}
