#pragma once
// Where the templates screen reports a saved, deleted or failed template: a
// system notification of the local-notice service, once that service
// installs itself. While none is installed the screen shows the message in
// the window instead, so that an outcome is never silent.
#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class TemplateNotices {
  public:
    virtual ~TemplateNotices() = default;

    virtual QCoro::Task<void> showTemplateSuccessNotification(QString message, QString title) = 0;
    virtual QCoro::Task<void> showTemplateErrorNotification(QString message, QString title) = 0;

    // The installed service, or null.
    static std::shared_ptr<TemplateNotices> current();
    // Null uninstalls.
    static void install(std::shared_ptr<TemplateNotices> notices);
};
