#pragma once
// The guided setup's sentences that depend on counts, names or the run:
// greetings, questions naming a wallet, button labels and the done message.
// `lang` is a language code: "en" gives English, any other French.
#include "features/guided_setup/models/guided_setup_state.h"

#include <QString>
#include <optional>

namespace SetupTexts {
QString greeting(const std::optional<QString>& firstName, const QString& lang);
// "Continuer (N)" / "Continue (N)", or none without entries.
std::optional<QString> selectPrimary(int count, const QString& lang);
// The amounts page's question for the group's entries.
QString amountsQuestion(SetupGroup group, const QList<SetupEntry>& entries, const QString& lang);
// The recap's primary label for N entries.
QString recapPrimary(int count, bool failures, bool creating, const QString& lang);
// "Continue without them" only after a partial failure, when idle.
std::optional<QString> recapSecondary(bool failures, bool creating, int created, const QString& lang);
// "C sur N créés" / "C of N created".
QString createdProgress(int created, int count, const QString& lang);
QString doneMessage(bool embedded, int created, const QString& lang);
// The kind shown under a recap row's name.
QString kindOf(SetupGroup group, const QString& lang);
// The title of the custom type button: the search text when it found nothing.
QString customTypeTitle(const QString& query, bool nothingFound, const QString& lang);
// The message after adding a custom type (new, or already known and now selected).
QString customTypeAdded(const QString& name, bool isNew, const QString& lang);
} // namespace SetupTexts
