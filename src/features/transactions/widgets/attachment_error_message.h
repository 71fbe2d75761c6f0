#pragma once
// One sentence for the user about a failed attachment operation: the message
// of a known attachment failure (too large, wrong kind, too many, storage
// full, transaction gone), else the general error message with `fallback`.
#include "core/localization/app_localizations.h"

#include <QString>
#include <exception>

QString attachmentErrorMessage(const std::exception_ptr& error, const AppLocalizations& localizations,
                               const QString& fallback);
