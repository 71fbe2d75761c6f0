#pragma once
// The reminders in the application's container:
//   reminderServiceProvider   one ReminderService
//   remindersProvider         the signed-in user's reminders, kept until invalidated
// Every session end drops the list, so the next user neither sees nor
// schedules the previous user's reminders.
#include "core/models/reminder.h"
#include "core/providers/provider_container.h"
#include "core/services/reminder_service.h"

#include <memory>

extern const Provider<std::shared_ptr<ReminderService>> reminderServiceProvider;
extern const FutureProvider<QList<Reminder>> remindersProvider;
