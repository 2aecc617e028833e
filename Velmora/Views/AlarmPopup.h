/*
 * Declares an item that a markup root derives from: texts and the image reach QML through
 * read-only properties, while the user's choice leaves through signals that carry the alarm.
 * Create and Initialize put the alarm in, the loaded and unloaded handlers bracket the time on
 * screen, and the private handlers take in player, timer, sensor and visibility events. These
 * share the per-popup flags, counters and connection handles kept at the end of the class.
 */
#pragma once
#include "AlarmOps/Models/Alarm.h"
#include "Platform/LightSensor.h"

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <memory>
#include <optional>

namespace Platform { class DispatcherTimer; class MediaElement; }
// The engine, timer and player appear here only as pointers, so forward declarations are enough
// and their headers stay out of includers.
class QQmlEngine;

// The ringing screen: plays the alarm's sound with a gradual volume rise, can dismiss itself
// after a number of seconds, stops the sound when the room gets brighter, offers snooze and
// dismiss. Markup: AlarmPopup.qml (root AlarmPopupBase).
class AlarmPopup : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AlarmPopupBase)
    Q_PROPERTY(QString alarmTitle READ alarmTitle NOTIFY textsChanged)
    Q_PROPERTY(QString alarmContent READ alarmContent NOTIFY textsChanged)
    Q_PROPERTY(QString alarmTime READ alarmTime NOTIFY textsChanged)
    Q_PROPERTY(QString alarmDate READ alarmDate NOTIFY textsChanged)
    Q_PROPERTY(QUrl alarmImage READ alarmImage NOTIFY textsChanged)
    Q_PROPERTY(QString weatherIcon READ weatherIcon NOTIFY textsChanged)
    Q_PROPERTY(QString temperature READ temperature NOTIFY textsChanged)
    Q_PROPERTY(QString weatherFontFamily READ weatherFontFamily CONSTANT)
    Q_PROPERTY(bool lightSensorMsgVisible READ lightSensorMsgVisible NOTIFY lightSensorMsgVisibleChanged)
    Q_PROPERTY(QString snoozeText READ snoozeText CONSTANT)
    Q_PROPERTY(QString dismissText READ dismissText CONSTANT)
    Q_PROPERTY(QString lightSensorMsgText READ lightSensorMsgText CONSTANT)
public:
    using Alarm = AlarmOps::Models::Alarm;

    explicit AlarmPopup(QQuickItem* parent = nullptr);
    ~AlarmPopup() override;

    // Creates the screen from its markup for the alarm ("constructor (alarm)"). Null on failure.
    static AlarmPopup* Create(QQmlEngine* engine, const Alarm& alarm);
    // Construction steps that need the alarm (timer, fade step, light sensor).
    void Initialize(const Alarm& alarm);

    // Stops the sound for good (later calls do nothing).
    void StopAlarmMusic();

    Q_INVOKABLE void BtnSnooze_OnClick();
    Q_INVOKABLE void BtnDismiss_OnClick();
    // Neither this handler nor the unloaded one is invokable or a slot, so QML cannot call them;
    // they have to be reached from C++.
    void AlarmPopup_Loaded();
    void AlarmPopup_Unloaded();

    // The player pointer starts out null, so callers must test it.
    Platform::MediaElement* AlarmPlayer() const { return _alarmPlayer; }
    // Returns a reference into the popup; copy the alarm if it is needed after the popup is gone.
    const Alarm& CurrentAlarm() const { return _currentAlarm; }
    bool IsAlarmMusicStopped() const { return _isAlarmMusicStopped; }
    int MusicPlayAttempts() const { return _musicPlayAttempts; }
    double VolumeIncrementPerSecond() const { return _volumeIncrementPerSecond; }

    // QML reads these text getters again on textsChanged, so a change to a field stays unseen
    // until that signal is emitted.
    QString alarmTitle() const { return _title; }
    QString alarmContent() const { return _content; }
    QString alarmTime() const { return _time; }
    QString alarmDate() const { return _date; }
    QUrl alarmImage() const { return _image; }
    QString weatherIcon() const { return _weatherIcon; }
    QString temperature() const { return _temperature; }
    QString weatherFontFamily() const;
    bool lightSensorMsgVisible() const { return _lightSensorMsgVisible; }
    QString snoozeText() const;
    QString dismissText() const;
    QString lightSensorMsgText() const;

signals:
    // The alarm goes by reference: a directly connected slot must copy it to keep it, while a
    // queued connection stores its own copy.
    void SnoozeClickedEvent(const AlarmOps::Models::Alarm& alarm);
    void DismissClickedEvent(const AlarmOps::Models::Alarm& alarm);
    void textsChanged();
    void lightSensorMsgVisibleChanged();

protected:
    // Qt calls this on scene, parent and visibility changes; the base version has to run too for
    // windowChanged to be emitted.
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void BindDataToControls();
    void PlayAlarmMusic();
    void AlarmPlayer_MediaOpened();
    void AlarmPlayer_MediaFailed(const QString& error);
    void AlarmTimer_Tick();
    void Sensor_ReadingChanged(Platform::LightSensorReading reading);
    void Current_VisibilityChanged(bool visible);
    void subscribeSensor(bool on);

    Alarm _currentAlarm;
    bool _playingRadio = false;
    std::unique_ptr<Platform::LightSensor> _sensor;
    float _startLux = 0.0f;
    bool _isAlarmMusicStopped = false;
    bool _closed = false;
    bool _loaded = false;
    bool _unloaded = false;
    int _musicPlayAttempts = 0;
    // Unlike the sensor, the timer and the player are raw pointers, so destroying these members
    // frees nothing by itself.
    Platform::DispatcherTimer* _alarmTimer = nullptr;
    // Each handle cuts exactly one connection and leaves other listeners of the same sender alone.
    QMetaObject::Connection _tickConnection;
    QMetaObject::Connection _sensorConnection;
    QMetaObject::Connection _visibilityConnection;
    quint32 _tickCounter = 0;
    double _volumeIncrementPerSecond = 1.0;
    Platform::MediaElement* _alarmPlayer = nullptr;
    // Becomes null by itself when the window is destroyed, so test it before each use.
    QPointer<QQuickWindow> _window;

    QString _title, _content, _time, _date, _weatherIcon, _temperature;
    QUrl _image;
    bool _lightSensorMsgVisible = false;
};
