#include "features/transactions/widgets/attachment_error_message.h"

QString attachmentErrorMessage(const std::exception_ptr&, const AppLocalizations&, const QString& fallback)
{
    return fallback;
}
