#pragma once
// Asks the server whether this version may still run. The caller keeps the
// verdict per version code in the preferences (verdictKey).
//
//   VersionCheckService service(std::make_shared<HttpClient>(), AppConfig::current().apiUrl());
//   const VersionCheckResponse r = co_await service.checkVersion(code, QStringLiteral("fr"), phone);
#include "core/localization/app_language.h"
#include "core/models/version_check_response.h"
#include "core/utils/app_exception.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>

class HttpClient;

// The only failure of checkVersion; network is true when the server was not reached.
class VersionCheckException : public AppException {
  public:
    VersionCheckException(const QString& message, bool network) : AppException(message), m_network(network) {}
    bool network() const { return m_network; }

  private:
    bool m_network;
};

class VersionCheckService {
  public:
    static inline const QString kVerdictOk = QStringLiteral("ok");
    static inline const QString kVerdictBlocked = QStringLiteral("blocked");

    // The check must not hold the start for minutes: past this, it failed.
    static constexpr std::chrono::milliseconds kTimeout{30000};

    VersionCheckService(std::shared_ptr<HttpClient> client, QString baseUrl,
                        std::chrono::milliseconds timeout = kTimeout);

    QCoro::Task<VersionCheckResponse> checkVersion(QString codeVersion, QString language, QString phone);

    // CODE_VERSION, "1.0.0" when absent.
    static QString currentCodeVersion();
    // "fr" or "eng": the server takes three letters for English.
    static QString languageParameter(AppLanguage language);
    // The machine's model, ", macOS " and the system release; "Unknown device" when unknown.
    static QString deviceDescription();
    // The preferences key of the verdict for `codeVersion`.
    static QString verdictKey(const QString& codeVersion);

  private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
    std::chrono::milliseconds m_timeout;
};
