#pragma once
// Where the templates screen reports a saved, deleted or failed template: a
// system notification of the process's operation notices (which show it in
// the window where the desktop has no notification service).
#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class TemplateNotices {
  public:
    virtual ~TemplateNotices() = default;

    virtual QCoro::Task<void> showTemplateSuccessNotification(QString message, QString title) = 0;
    virtual QCoro::Task<void> showTemplateErrorNotification(QString message, QString title) = 0;

    // The installed service, or the process's operation notices.
    static std::shared_ptr<TemplateNotices> current();
    // Null restores the process's operation notices.
    static void install(std::shared_ptr<TemplateNotices> notices);
};
