#pragma once
// The form of a new daily reminder: a time (17:00 at first) and a time zone
// (the device's at first). Closes with true once the reminder was created.
#include "ui/kit/unsaved_input.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTime>
#include <QWidget>

class DeskLabel;
class QAbstractButton;
class ProgressSpinner;

class AddReminderScreen : public QWidget, public UnsavedInput {
    Q_OBJECT
  public:
    // `detectedZone` empty: the device's zone.
    explicit AddReminderScreen(QString detectedZone = {}, QWidget* parent = nullptr);

    static const QStringList& offeredZones();
    // The offered zones, with `detected` put first when it is not among them.
    static QStringList zonesFor(const QString& detected);

    QTime selectedTime() const { return m_time; }
    QString selectedZone() const { return m_zone; }
    QStringList zones() const { return m_zones; }
    bool isSaving() const { return m_saving; }
    // Another time or zone picked than the form opened with, and not saved.
    bool holdsUnsavedInput() const override;
    void setSelectedTime(QTime time);
    void setSelectedZone(const QString& zone);

    QAbstractButton* timeField() const { return m_timeField; }
    QAbstractButton* zoneField() const { return m_zoneField; }
    QAbstractButton* saveButton() const { return m_save; }

    QCoro::Task<void> saveReminder();

  private:
    QCoro::Task<void> pickTime();
    QCoro::Task<void> pickZone();
    bool isFrench() const;
    void refresh();

    const QTime m_openingTime{17, 0};
    QTime m_time = m_openingTime;
    QString m_zone;
    QString m_openingZone;
    QStringList m_zones;
    bool m_saving = false;
    QAbstractButton* m_timeField;
    QAbstractButton* m_zoneField;
    QAbstractButton* m_save;
};

// The zone chooser: one row per zone, the selected one marked; a click closes
// it with that zone.
class TimezonePicker : public QWidget {
    Q_OBJECT
  public:
    TimezonePicker(QStringList zones, QString selected, QWidget* parent = nullptr);
    QList<QAbstractButton*> rows() const { return m_rows; }

  private:
    QList<QAbstractButton*> m_rows;
};
