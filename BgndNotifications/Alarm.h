/*
 * Gives the component a property-style view of one alarm: an abstract set of getters and setters,
 * and a class that answers them from its own copy of a core record. Ops builds these objects from
 * what the core has read and passes Stored() back to the core for planning and scheduling. Setters
 * change the copy in memory only; nothing here writes to the settings.
 */
#pragma once
#include "AlarmCore/Record.h"

#include <QDateTime>
#include <QString>

namespace BgndNotifications {

// The application's enums (the alarm core's).
using AlarmRecurrenceType = AlarmCore::AlarmRecurrenceType;
using AlarmSoundType = AlarmCore::AlarmSoundType;

// Getters answer by value, so editing a returned string or time does not touch the alarm; a change
// has to go through the matching setter.
class IAlarmClass {
public:
    virtual ~IAlarmClass() = default;
    virtual bool IsOn() const = 0;
    virtual void SetIsOn(bool v) = 0;
    virtual QString AlarmId() const = 0;
    virtual void SetAlarmId(const QString& v) = 0;
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString& v) = 0;
    virtual QString Content() const = 0;
    virtual void SetContent(const QString& v) = 0;
    virtual QDateTime TimeOfDay() const = 0;
    virtual void SetTimeOfDay(const QDateTime& v) = 0;
    virtual QString AlarmSchedule() const = 0;
    virtual void SetAlarmSchedule(const QString& v) = 0;
    virtual qint32 ToastSoundId() const = 0;
    virtual void SetToastSoundId(qint32 v) = 0;
    virtual AlarmRecurrenceType RecurrenceType() const = 0;
    virtual void SetRecurrenceType(AlarmRecurrenceType v) = 0;
    virtual AlarmSoundType SoundType() const = 0;
    virtual void SetSoundType(AlarmSoundType v) = 0;
    virtual QString AlarmSoundFileName() const = 0;
    virtual void SetAlarmSoundFileName(const QString& v) = 0;
};

// The component's view of an alarm record: the ten properties over the record the core read
// (the picture and the other fields stay available through Stored()). A new instance holds
// false, zero and null.
class Alarm : public IAlarmClass {
public:
    Alarm() = default;
    // Copies the record, so later changes to the caller's one are not seen. The key may stay
    // empty, as for an alarm mapped from a composite; Ops then derives it from the alarm's id and
    // treats the alarm as a regular one.
    explicit Alarm(const AlarmCore::Record& record, const QString& key = QString()) : m_r(record), m_key(key) {}

    bool IsOn() const override { return m_r.IsOn; }
    void SetIsOn(bool v) override { m_r.IsOn = v; }
    QString AlarmId() const override { return m_r.AlarmId; }
    void SetAlarmId(const QString& v) override { m_r.AlarmId = v; }
    QString Title() const override { return m_r.Title; }
    void SetTitle(const QString& v) override { m_r.Title = v; }
    QString Content() const override { return m_r.Content; }
    void SetContent(const QString& v) override { m_r.Content = v; }
    // Local date and time (with the local offset).
    QDateTime TimeOfDay() const override { return m_r.TimeOfDay.toOffsetFromUtc(m_r.TimeOfDay.offsetFromUtc()); }
    // Stored as given. The getter pins the offset valid at that moment: 07:30 in a zone then at
    // +02:00 reads back as 07:30 with a fixed +02:00 and no zone rules.
    void SetTimeOfDay(const QDateTime& v) override { m_r.TimeOfDay = v; }
    QString AlarmSchedule() const override { return m_r.AlarmSchedule; }
    void SetAlarmSchedule(const QString& v) override { m_r.AlarmSchedule = v; }
    qint32 ToastSoundId() const override { return m_r.ToastSoundId; }
    void SetToastSoundId(qint32 v) override { m_r.ToastSoundId = v; }
    AlarmRecurrenceType RecurrenceType() const override { return m_r.RecurrenceType; }
    void SetRecurrenceType(AlarmRecurrenceType v) override { m_r.RecurrenceType = v; }
    AlarmSoundType SoundType() const override { return m_r.SoundType; }
    void SetSoundType(AlarmSoundType v) override { m_r.SoundType = v; }
    QString AlarmSoundFileName() const override { return m_r.AlarmSoundFileName; }
    void SetAlarmSoundFileName(const QString& v) override { m_r.AlarmSoundFileName = v; }

    // A reference into this object, so it must not outlive the alarm.
    const AlarmCore::Record& Stored() const { return m_r; }
    // The storage key the record was read from.
    QString Key() const { return m_key; }

private:
    AlarmCore::Record m_r;
    // Set at construction only: SetAlarmId leaves it alone, so Ops still goes by the key the
    // record came from.
    QString m_key;
};

} // namespace BgndNotifications
