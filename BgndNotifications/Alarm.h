#pragma once
#include <QDateTime>
#include <QString>

namespace BgndNotifications {

enum class AlarmRecurrenceType { Repeating = 0, OneTime = 1 };
enum class AlarmSoundType { BuiltIn = 0, CustomMusic = 1, Radio = 2 };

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

// The component's reduced alarm record; a new instance holds false, zero and null.
class Alarm : public IAlarmClass {
public:
    bool IsOn() const override { return m_isOn; }
    void SetIsOn(bool v) override { m_isOn = v; }
    QString AlarmId() const override { return m_id; }
    void SetAlarmId(const QString& v) override { m_id = v; }
    QString Title() const override { return m_title; }
    void SetTitle(const QString& v) override { m_title = v; }
    QString Content() const override { return m_content; }
    void SetContent(const QString& v) override { m_content = v; }
    // Local date and time (with the local offset).
    QDateTime TimeOfDay() const override { return m_time; }
    void SetTimeOfDay(const QDateTime& v) override { m_time = v; }
    QString AlarmSchedule() const override { return m_schedule; }
    void SetAlarmSchedule(const QString& v) override { m_schedule = v; }
    qint32 ToastSoundId() const override { return m_toastSoundId; }
    void SetToastSoundId(qint32 v) override { m_toastSoundId = v; }
    AlarmRecurrenceType RecurrenceType() const override { return m_recurrence; }
    void SetRecurrenceType(AlarmRecurrenceType v) override { m_recurrence = v; }
    AlarmSoundType SoundType() const override { return m_soundType; }
    void SetSoundType(AlarmSoundType v) override { m_soundType = v; }
    QString AlarmSoundFileName() const override { return m_soundFile; }
    void SetAlarmSoundFileName(const QString& v) override { m_soundFile = v; }

private:
    bool m_isOn = false;
    QString m_id, m_title, m_content;
    QDateTime m_time;
    QString m_schedule;
    qint32 m_toastSoundId = 0;
    AlarmRecurrenceType m_recurrence = AlarmRecurrenceType::Repeating;
    AlarmSoundType m_soundType = AlarmSoundType::BuiltIn;
    QString m_soundFile;
};

} // namespace BgndNotifications
