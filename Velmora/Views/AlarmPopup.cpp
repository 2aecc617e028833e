/*
 * Shows one ringing alarm and plays its sound until a button, a time limit or a rise in light ends
 * it. Create hands the alarm over before QML completes the item; entering a window then fills in
 * the texts and starts the sound, and leaving it drops the sensor and player connections. From
 * there signals drive the work: an opened medium starts a one-second timer that raises the volume
 * and counts towards the auto-dismiss, and a failed one falls back to the built-in sound. Flags
 * that go up once keep late signals from repeating a step.
 */
#include "Velmora/Views/AlarmPopup.h"
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/RadioOps.h"
#include "Helpers/FileManager.h"
#include "Platform/DispatcherTimer.h"
#include "Platform/MediaElement.h"
#include "Platform/Log.h"
#include "Velmora/Views/CustomControls/WeatherFont.h"
#include "Weather/Models/CurrentConditionOverview.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::C;
using AlarmOps::Models::Enums::AlarmRecurrenceType;
using AlarmOps::Models::Enums::AlarmSoundType;

AlarmPopup::AlarmPopup(QQuickItem* parent) : QQuickItem(parent)
{
    _alarmPlayer = new Platform::MediaElement(this);
    _alarmPlayer->setObjectName(QStringLiteral("AlarmPlayer"));
    _alarmTimer = new Platform::DispatcherTimer(this);
    _alarmTimer->setObjectName(QStringLiteral("AlarmTimer"));
    // One tick a second: AlarmTimer_Tick takes each tick as a second, both for the fade-in and for
    // the auto-dismiss count.
    _alarmTimer->SetInterval(1000);
    connect(_alarmPlayer, &Platform::MediaElement::MediaOpened, this, &AlarmPopup::AlarmPlayer_MediaOpened);
    connect(_alarmPlayer, &Platform::MediaElement::MediaFailed, this, &AlarmPopup::AlarmPlayer_MediaFailed);
}

AlarmPopup::~AlarmPopup()
{
    // When the base destructor detaches the item from its window, itemChange no longer reaches
    // this class, so a screen that is still loaded is unloaded here.
    if (_loaded && !_unloaded) AlarmPopup_Unloaded();
    // The player and the timer are children of this item and still exist at this point; they go
    // with the base destructor.
    if (!_isAlarmMusicStopped) StopAlarmMusic();
}

AlarmPopup* AlarmPopup::Create(QQmlEngine* engine, const Alarm& alarm)
{
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/AlarmPopup.qml")));
    // beginCreate leaves the item unfinished, so Initialize can set the alarm and the sensor
    // before completeCreate runs the bindings and completion handlers.
    QObject* obj = component.beginCreate(engine->rootContext());
    auto* popup = qobject_cast<AlarmPopup*>(obj);
    if (!popup) {
        qWarning("AlarmPopup: %s", qPrintable(component.errorString()));
        delete obj;
        return nullptr;
    }
    popup->Initialize(alarm);
    component.completeCreate();
    // The engine's garbage collector must leave the item alone, so its lifetime is up to the
    // caller.
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    return popup;
}

void AlarmPopup::Initialize(const Alarm& alarm)
{
    // A fade-in duration of 0 means full volume at once.
    const quint32 fade = G::Prefs ? G::Prefs->AlarmFadeInDuration : 0;
    // The step added on each tick. A duration of 20 gives 0.05: from the opening volume of 0.01
    // the 19th tick reaches 0.96 and the 20th is capped at 1.0.
    _volumeIncrementPerSecond = fade == 0 ? 1.0 : 1.0 / double(fade);
    _currentAlarm = alarm;
    _sensor = Platform::LightSensor::GetDefault();
    if (_sensor && _currentAlarm.MuteOnDetectingLight) {
        // The sensor's own minimum wins over 100: a minimum of 50 gives 100, a minimum of 250
        // stays 250.
        _sensor->SetReportInterval(qMax(_sensor->MinimumReportInterval(), 100));
        _startLux = _sensor->GetCurrentReading().IlluminanceInLux;
        subscribeSensor(true);
    }
}

void AlarmPopup::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange) return;
    // Loading happens once in the item's life: a move into a second window does not start the
    // alarm again, and unloading needs a load before it.
    if (value.window && !_loaded) {
        _loaded = true;
        _window = value.window;
        if (_sensor && _currentAlarm.MuteOnDetectingLight)
            _visibilityConnection = connect(value.window, &QWindow::visibleChanged, this, &AlarmPopup::Current_VisibilityChanged);
        AlarmPopup_Loaded();
    } else if (!value.window && _loaded && !_unloaded) {
        AlarmPopup_Unloaded();
    }
}

void AlarmPopup::AlarmPopup_Loaded()
{
    // The texts come before the sound, so an error while they are gathered must not escape, or the
    // alarm would not ring.
    BindDataToControls();
    _musicPlayAttempts = 1;
    PlayAlarmMusic();
    // Test runs of the real program only (VELMORA_APP_TEST=1): VELMORA_TEST_RING_PRESS=snooze or
    // dismiss presses that button a second after the screen came up, as a user would.
    if (qEnvironmentVariable("VELMORA_APP_TEST") == QLatin1String("1")) {
        const QString press = qEnvironmentVariable("VELMORA_TEST_RING_PRESS");
        QPointer<AlarmPopup> self(this);
        if (press == QLatin1String("snooze")) QTimer::singleShot(1000, this, [self] { if (self) self->BtnSnooze_OnClick(); });
        else if (press == QLatin1String("dismiss")) QTimer::singleShot(1000, this, [self] { if (self) self->BtnDismiss_OnClick(); });
    }
}

void AlarmPopup::AlarmPopup_Unloaded()
{
    _unloaded = true;
    // This runs for every screen that got a sensor, also when the alarm does not react to light;
    // subscribeSensor and the empty connection then simply do nothing.
    if (_sensor) {
        _sensor->SetReportInterval(0);
        subscribeSensor(false);
        disconnect(_visibilityConnection);
    }
    disconnect(_alarmPlayer, &Platform::MediaElement::MediaOpened, this, &AlarmPopup::AlarmPlayer_MediaOpened);
    disconnect(_alarmPlayer, &Platform::MediaElement::MediaFailed, this, &AlarmPopup::AlarmPlayer_MediaFailed);
}

QString AlarmPopup::weatherFontFamily() const { return WeatherFont::Family(); }

void AlarmPopup::BindDataToControls()
{
    _title = _currentAlarm.Title;
    _content = _currentAlarm.Content;
    _time = _currentAlarm.DisplayTime;
    // A one-time alarm shows its actual date, or nothing if none can be worked out; the others
    // show their repeat schedule.
    _date = _currentAlarm.RecurrenceType == AlarmRecurrenceType::OneTime
                ? AlarmClockOps::GetAlarmDateTimeInDisplayFormat(_currentAlarm).value_or(QString())
                : _currentAlarm.DisplaySchedule;
    _weatherIcon.clear();
    _temperature.clear();
    if (G::CurrentHomeWeather) {
        _weatherIcon = G::CurrentHomeWeather->WeatherIconCode;
        _temperature = G::CurrentHomeWeather->CurrentTempForDisplay;
    }
    _image = QUrl();
    if (!AlarmClockOps::GetAlarmImage(_currentAlarm.AlarmId, false).isNull()) {
        // A picture that cannot be resolved costs only the picture: the error is logged, the URL
        // stays empty and the screen goes on to ring.
        try {
            _image = Helpers::FileManager::GetImageFileUrlAsync(C::AlarmsFolder, QString(),
                                                                AlarmClockOps::GetCustomAlarmImageFileNameWithExtn(_currentAlarm.AlarmId));
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Alarm(), "Picture of alarm %s: %s", qPrintable(_currentAlarm.AlarmId), e.what());
            _image = QUrl();
        }
    }
    emit textsChanged();
}

void AlarmPopup::PlayAlarmMusic()
{
    _playingRadio = false;
    if (_currentAlarm.SoundType == AlarmSoundType::Radio && _currentAlarm.RadioStationId > 0) {
        const auto station = AlarmOps::RadioOps::GetRadioStationForAlarm(_currentAlarm.RadioStationId);
        const QUrl url = station ? QUrl(station->StationUrl) : QUrl();
        // Only http(s) streams are opened.
        if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))) {
            _playingRadio = true;
            // A stream is not repeated, whereas the sound file further down loops until
            // StopAlarmMusic, since it may be far shorter than the ringing.
            _alarmPlayer->SetIsLooping(false);
            _alarmPlayer->SetSource(url);
            return;
        }
        // No usable station: ring with the packaged sound rather than stay silent.
    }
    const auto file = AlarmClockOps::GetAlarmMusicFile(_currentAlarm);
    if (!file) return;   // no sound at all: the screen shows without sound
    _alarmPlayer->SetIsLooping(true);
    _alarmPlayer->SetSourceFile(*file);
}

void AlarmPopup::AlarmPlayer_MediaOpened()
{
    if (_isAlarmMusicStopped) return;
    // Each opening starts almost silent. Without the fade-in the first tick, a second later, goes
    // straight to full volume.
    _alarmPlayer->SetVolume(0.01);
    // One tick handler per screen; its counter starts again at every opening.
    _tickCounter = 0;
    // A retry can open a medium again on the same screen. A second connection would run the
    // handler twice per tick, doubling the fade and the count.
    if (!_tickConnection) _tickConnection = connect(_alarmTimer, &Platform::DispatcherTimer::Tick, this, &AlarmPopup::AlarmTimer_Tick);
    _alarmTimer->Start();
    if (_playingRadio) {
        _alarmPlayer->SetPlaybackRate(1);
    } else {
        _alarmPlayer->SetPlaybackRate(1);
        _alarmPlayer->Play();
    }
}

void AlarmPopup::AlarmTimer_Tick()
{
    if (G::Prefs && G::Prefs->IsAutoDismissEnabled) {
        // The limit is compared before the count goes up: with a limit of 60 the first 60 ticks
        // count and the next one dismisses. The return matters, as the player has just been
        // stopped and its volume must not go up again.
        if (_tickCounter == G::Prefs->AutoDismissAlarmAfterSecs) {
            _tickCounter = 0;
            BtnDismiss_OnClick();
            return;
        }
        ++_tickCounter;
    }
    const double volume = _alarmPlayer->Volume();
    if (G::Prefs && G::Prefs->FadeInAlarmVolume && volume < 1.0)
        _alarmPlayer->SetVolume(qMin(1.0, volume + _volumeIncrementPerSecond));
    else
        _alarmPlayer->SetVolume(1.0);
}

void AlarmPopup::AlarmPlayer_MediaFailed(const QString& error)
{
    Q_UNUSED(error);
    if (_isAlarmMusicStopped) return;
    // The count starts at 1 for the first try in AlarmPopup_Loaded. Four failures each lead to
    // another try, and the fifth makes the count 6 and ends the retries.
    ++_musicPlayAttempts;
    if (_musicPlayAttempts > 5) return;   // give up: the screen stays, silent
    // With this sound type PlayAlarmMusic passes over the radio branch, so a dead station is not
    // tried again. The change is made in the screen's own copy, the one the snooze and dismiss
    // signals carry.
    _currentAlarm.SoundType = AlarmSoundType::BuiltIn;
    PlayAlarmMusic();
}

void AlarmPopup::StopAlarmMusic()
{
    if (_isAlarmMusicStopped) return;
    // The flag goes up before the player is touched, so an opened or failed signal caused by the
    // calls below cannot start the sound again.
    _isAlarmMusicStopped = true;
    _alarmPlayer->Stop();
    _alarmPlayer->SetPlaybackRate(0);
    _alarmPlayer->SetVolume(0.01);
    _alarmPlayer->SetSource(QUrl());
    _alarmTimer->Stop();
    disconnect(_tickConnection);
    _tickConnection = {};
}

void AlarmPopup::BtnSnooze_OnClick()
{
    // Both buttons and the auto-dismiss share _closed: the first one wins, and a screen emits
    // either the snooze or the dismiss signal, once.
    if (_closed) return;
    _closed = true;
    StopAlarmMusic();
    emit SnoozeClickedEvent(_currentAlarm);
}

void AlarmPopup::BtnDismiss_OnClick()
{
    // A screen dismisses at most once (button and auto-dismiss).
    if (_closed) return;
    _closed = true;
    StopAlarmMusic();
    emit DismissClickedEvent(_currentAlarm);
}

void AlarmPopup::subscribeSensor(bool on)
{
    // The stored connection tells whether the sensor is subscribed, so repeated calls with the
    // same value change nothing.
    if (!_sensor) return;
    if (on && !_sensorConnection) {
        // Readings may arrive on a sensor thread: handled on the UI thread.
        _sensorConnection = connect(_sensor.get(), &Platform::LightSensor::ReadingChanged, this, &AlarmPopup::Sensor_ReadingChanged,
                                    Qt::QueuedConnection);
    } else if (!on && _sensorConnection) {
        disconnect(_sensorConnection);
        _sensorConnection = {};
    }
}

void AlarmPopup::Sensor_ReadingChanged(Platform::LightSensorReading reading)
{
    // A queued reading may be delivered after the sound has stopped.
    if (_isAlarmMusicStopped) return;
    // Only a rise counts, measured from the light Initialize found: in a lit room it must get
    // brighter still. The screen stays open with its buttons working, but the timer has stopped,
    // and the auto-dismiss count with it.
    if (_currentAlarm.MuteOnDetectingLight && reading.IlluminanceInLux - _startLux >= C::LightSensorDifferenceThreshold) {
        StopAlarmMusic();
        _lightSensorMsgVisible = true;
        emit lightSensorMsgVisibleChanged();
    }
}

// A hidden window takes in no readings; once visible again it compares with the same starting
// light.
void AlarmPopup::Current_VisibilityChanged(bool visible) { subscribeSensor(visible); }

QString AlarmPopup::snoozeText() const { return G::ResLoader().GetString(QStringLiteral("LblAlarmSnooze")); }
QString AlarmPopup::dismissText() const { return G::ResLoader().GetString(QStringLiteral("LblAlarmDismiss")); }
QString AlarmPopup::lightSensorMsgText() const { return G::ResLoader().GetString(QStringLiteral("LblAlarmLightSensorMsg")); }
