/*
 * Drives the alarm editor: fills a form from a new or stored alarm, previews its sound, takes a
 * picture and writes the result back. Create passes the arguments in before the QML object
 * completes; SetupAlarm then loads the record into _alarm and the controls, and sets m_setupDone,
 * without which SaveAsync refuses to run. Handlers change the controls, _soundFile and the
 * picture, and SaveAsync reads the form back, checks it, copies a chosen music file and stores the
 * record. Coroutines that go on using the editor after a wait test a QPointer first, as it may
 * have been destroyed meanwhile.
 */
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"
#include "AlarmCore/AlarmTime.h"
#include "Platform/Log.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/AlarmToastOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/RadioOps.h"
#include "NetRadio/RadioStation.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/DispatcherTimer.h"
#include "Platform/FileOpenPicker.h"
#include "Platform/LightSensor.h"
#include "Platform/Log.h"
#include "Platform/MediaElement.h"
#include "Velmora/App.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QMutex>
#include <QQuickImageProvider>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using AlarmOps::Models::C;
using namespace AlarmOps::Models::Enums;

namespace Velmora::Views::SubViews::Modals {

namespace {

// Runs parallel to kDayNames: index i names the check box and the stored text of the same day. The
// loops over both arrays count to 7.
const char* const kDayBoxes[] = {"ChkMon", "ChkTue", "ChkWed", "ChkThu", "ChkFri", "ChkSat", "ChkSun"};
// These texts go into AlarmSchedule and are searched for when an alarm is loaded, so changing one
// would leave that day unticked for alarms stored earlier.
const char* const kDayNames[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// Pads to two places: 7 gives "07", 12 gives "12".
QString twoDigits(int n) { return n <= 9 ? QStringLiteral("0") + QString::number(n) : QString::number(n); }

QString res(const QString& key) { return G::ResLoader().GetString(key); }

// The pictures the open editors show, by address; the editor replaces its entry with each new picture.
class EditorPictures : public QQuickImageProvider {
public:
    static inline const QString ProviderId = QStringLiteral("alarmeditor");
    // The provider object itself holds no pictures. They sit in function-local statics, so Put and
    // Drop work without an instance and every engine's provider serves the same table.
    EditorPictures() : QQuickImageProvider(QQuickImageProvider::Image) {}

    // Stores the picture under a new id and forgets the one shown before (`previous`).
    static QString Put(const QImage& image, const QUrl& previous)
    {
        const QMutexLocker lock(&mutex());
        pictures().remove(previous.path().mid(1));
        const QString id = QString::number(++serial());
        pictures().insert(id, image);
        return id;
    }
    // Called when an editor is destroyed; the table is static, so the entry would otherwise
    // outlive the editor until the program ends.
    static void Drop(const QUrl& shown)
    {
        const QMutexLocker lock(&mutex());
        pictures().remove(shown.path().mid(1));
    }

    // Qt may call this from an image loading thread while the editor calls Put or Drop, hence the
    // mutex. An id that is no longer in the table gives a null image.
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override
    {
        QImage image;
        {
            // The lock covers just the lookup. QImage shares its data, so taking the copy is cheap
            // and the slower scaling below runs without blocking Put.
            const QMutexLocker lock(&mutex());
            image = pictures().value(id);
        }
        // Reports the size before scaling, which is what Qt expects here even when a smaller
        // picture is returned.
        if (size) *size = image.size();
        if (requestedSize.isValid() && !image.isNull()) image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QHash<QString, QImage>& pictures()
    {
        static QHash<QString, QImage> p;
        return p;
    }
    static quint64& serial()
    {
        static quint64 n = 0;
        return n;
    }
};

// Returns the SHA-256 of the file's content, fed from the open device rather than from one large
// buffer. An empty result means the file could not be opened; an empty file still has a digest of
// 32 bytes.
QByteArray fileDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

const QList<NetRadio::RadioStation>& AddEditAlarm::RadioStations()
{
    // Taken once per run: stations added later do not appear in the editor.
    static const QList<NetRadio::RadioStation> stations = AlarmOps::RadioOps::GetAllBuiltInAndCustomRadioStations(true);
    return stations;
}

// Rows of CmbNotificationSoundsList are used as indexes into this list, so its order must not
// change while an editor is open. The static keeps one list for the whole run.
const QList<AlarmOps::Models::Lists::ToastSound>& AddEditAlarm::ToastSounds()
{
    static const QList<AlarmOps::Models::Lists::ToastSound> sounds = AlarmOps::Models::Lists::ToastSound::GetAllToastSounds();
    return sounds;
}

// Player and timer are children of the editor and go away with it. The QML elements do not exist
// yet at this point, so nothing here may depend on them.
AddEditAlarm::AddEditAlarm(QQuickItem* parent) : QQuickItem(parent)
{
    m_soundPlayer = new Platform::MediaElement(this);
    m_soundPlayer->setObjectName(QStringLiteral("SoundPlayer"));
    connect(m_soundPlayer, &Platform::MediaElement::MediaOpened, this, &AddEditAlarm::SoundPlayer_MediaOpened);
    connect(m_soundPlayer, &Platform::MediaElement::MediaFailed, this, &AddEditAlarm::SoundPlayer_MediaFailed);
    _timer = new Platform::DispatcherTimer(this);
    _timer->SetInterval(1000);
    connect(_timer, &Platform::DispatcherTimer::Tick, this, &AddEditAlarm::Timer_Tick);
    _timer->Start();
}

// Releases the picture last shown; showImage has already removed the earlier ones.
AddEditAlarm::~AddEditAlarm() { EditorPictures::Drop(m_imageSource); }

// Returns the editor placed in the container, or nullptr when the container has no QML engine or
// the component does not yield an AddEditAlarm.
AddEditAlarm* AddEditAlarm::Create(QQuickItem* container, const QString& alarmId, bool isNewCalendarEvent,
                                   const QDateTime& newCalendarEventDate)
{
    QQmlEngine* engine = qmlEngine(container);
    if (!engine) return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Velmora/Views/SubViews/Modals/AddEditAlarm.qml")));
    // Creation is split into beginCreate and completeCreate so that SetArguments runs in between:
    // componentComplete already reads _alarmId to choose the title.
    QObject* obj = component.beginCreate(qmlContext(container));
    auto* editor = qobject_cast<AddEditAlarm*>(obj);
    if (!editor) {
        qWarning("AddEditAlarm: %s", qPrintable(component.errorString()));
        delete obj;
        return nullptr;
    }
    editor->SetArguments(alarmId, isNewCalendarEvent, newCalendarEventDate);
    editor->setParentItem(container);
    // setParentItem places the editor in the visual tree; setParent is what makes the container
    // own and delete it.
    editor->setParent(container);
    component.completeCreate();
    return editor;
}

void AddEditAlarm::SetArguments(const QString& alarmId, bool isNewCalendarEvent, const QDateTime& newCalendarEventDate)
{
    _alarmId = alarmId;
    _isNewCalendarEvent = isNewCalendarEvent;
    _newCalendarEventDate = newCalendarEventDate;
}

void AddEditAlarm::componentComplete()
{
    QQuickItem::componentComplete();
    // A blank id means a new alarm, here and in SetupAlarm.
    const bool isNew = _alarmId.trimmed().isEmpty();
    setProp("TbTitle", "text", res(isNew ? QStringLiteral("LblAddNewAlarmTitle") : QStringLiteral("LblEditAlarmTitle")));
    // A first text for the box; for a new alarm SetupAlarm later replaces it with "My Alarm".
    if (isNew) setProp("TxtTitle", "text", QStringLiteral("Alarm"));
    // Shows the time at once instead of waiting for the first tick. SetupAlarm reads the 12-hour
    // preference later, and the next tick then uses it.
    Timer_Tick();
}

QString AddEditAlarm::AddTitleText() const { return res(QStringLiteral("LblAddNewAlarmTitle")); }
QDate AddEditAlarm::Today() const { return Platform::Clock::Current().Now().date(); }

QString AddEditAlarm::text(const QString& key, const QString& fallback) const
{
    const QString t = res(key);
    return t.isEmpty() ? fallback : t;
}

// ---- element access ----

QObject* AddEditAlarm::el(const char* name) const { return findChild<QObject*>(QLatin1String(name)); }

// A missing element gives an invalid QVariant, which callers convert to 0, false or an empty
// string. A mistyped element name therefore shows up as a default value, not as an error.
QVariant AddEditAlarm::prop(const char* element, const char* property) const
{
    QObject* o = el(element);
    return o ? o->property(property) : QVariant();
}

// Does nothing when the element is missing, so it can be called before the QML children exist.
void AddEditAlarm::setProp(const char* element, const char* property, const QVariant& value) const
{
    if (QObject* o = el(element)) o->setProperty(property, value);
}

// Gives no date when the picker has none or when its parts form no real day, such as 30 February.
// Months count from 1, as in the setDate call of SetOneTimeDateForAlarm.
std::optional<QDate> AddEditAlarm::datePickerDate() const
{
    if (!prop("AlarmCalendarDatePicker", "hasDate").toBool()) return std::nullopt;
    const QDate d(prop("AlarmCalendarDatePicker", "year").toInt(), prop("AlarmCalendarDatePicker", "month").toInt(),
                  prop("AlarmCalendarDatePicker", "day").toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

// Gives 0 when the control is missing or holds no number; SaveAsync turns 0 into 5 minutes.
int AddEditAlarm::snoozeValue() const { return prop("NudSnoozeInterval", "numValue").toInt(); }
void AddEditAlarm::setSnoozeValue(int v) const { setProp("NudSnoozeInterval", "numValue", v); }

// ---- life cycle ----

void AddEditAlarm::AddEditAlarmContent_Loaded()
{
    // Runs once the host has placed the editor and subscribed to its events.
    QTimer::singleShot(0, this, [this] { SetupAlarm(); });
}

// Stops the clock line and any preview that is playing, so neither goes on once the editor has
// left the screen.
void AddEditAlarm::AddEditAlarmContent_Unloaded()
{
    if (_timer) {
        _timer->Stop();
        disconnect(_timer, &Platform::DispatcherTimer::Tick, this, &AddEditAlarm::Timer_Tick);
    }
    StopPlayer();
}

QCoro::Task<> AddEditAlarm::SetupAlarm()
{
    // The editor can be destroyed while this coroutine waits; the QPointer then becomes null, and
    // no member may be touched after that.
    QPointer<AddEditAlarm> self(this);
    App::LoadPreferences();
    _builtInMusicTracks = AlarmClockOps::GetBuiltInAlarmMusicTrackNames();

    QStringList stationNames;
    for (const auto& s : RadioStations()) stationNames << s.StationName;
    QStringList toastNames;
    for (const auto& t : ToastSounds()) toastNames << t.SoundName;
    // The lists get their rows before any selection is made, since the row numbers set later refer
    // to these models.
    setProp("CmbRadioStationsList", "model", stationNames);
    setProp("CmbNotificationSoundsList", "model", toastNames);
    setProp("CmbBuiltInSoundsList", "model", _builtInMusicTracks);

    const QDateTime now = Platform::Clock::Current().Now();
    if (_alarmId.trimmed().isEmpty()) {
        setProp("TbTitle", "text", res(QStringLiteral("LblAddNewAlarmTitle")));
        _alarm = Alarm();
        _alarm.IsOn = true;
        _alarm.Title = QStringLiteral("My Alarm");
        _alarm.AlarmSchedule = QStringLiteral("Daily");
        _alarm.SoundType = AlarmSoundType::BuiltIn;
        _alarm.ToastSoundId = 1;
        _alarm.MuteOnDetectingLight = false;
        _alarm.SnoozeIntervalInMinutes = 5;
        _alarm.RadioStationId = 0;
        if (_isNewCalendarEvent) {
            _alarm.RecurrenceType = AlarmRecurrenceType::OneTime;
            // A calendar event supplies the day and the clock supplies the hour and minute. If
            // that day is today, the result is not later than now, so SaveAsync accepts it only
            // after a later time or day is picked.
            _alarm.TimeOfDay = AlarmCore::WallDateTime(_newCalendarEventDate.date(), QTime(now.time().hour(), now.time().minute(), 0));
        } else {
            _alarm.RecurrenceType = AlarmRecurrenceType::Repeating;
            // Five minutes ahead, of which just the time of day counts. At 23:58 this gives 00:03
            // tomorrow, and SetAlarmSchedule then puts today's date back on it.
            _alarm.TimeOfDay = now.addSecs(5 * 60);
        }
    } else {
        setProp("TbTitle", "text", res(QStringLiteral("LblEditAlarmTitle")));
        auto stored = AlarmClockOps::GetAlarmById(_alarmId);
        // m_setupDone stays false on this path, so pressing Save while the message is open stores
        // nothing.
        if (!stored) {
            // The alarm was deleted elsewhere since the list showed it.
            co_await showMessage(QStringLiteral("MsgAlarmNotFoundTitle"), QStringLiteral("MsgAlarmNotFoundContent"));
            if (self) emit CancelButtonClicked();
            co_return;
        }
        _alarm = *stored;
        // Keeps the record as it was loaded while _alarm is edited. SaveAsync compares the two to
        // decide whether the previous music file can go.
        m_storedAlarm = *stored;
        _alarm.Image = AlarmClockOps::GetAlarmImage(_alarmId, true);
    }

    if (!_alarm.Title.isEmpty()) setProp("TxtTitle", "text", _alarm.Title);
    if (!_alarm.Content.isEmpty()) setProp("TxtContent", "text", _alarm.Content);
    SetImage();

    // Without a light sensor the switch is disabled but still shows the stored value, so saving on
    // such a device keeps the setting.
    setProp("TsAlarmMuteOnLight", "enabled", Platform::LightSensor::GetDefault() != nullptr);
    setChecked("TsAlarmMuteOnLight", _alarm.MuteOnDetectingLight);

    // Without loaded preferences the 24-hour form is used.
    _use12HourFormat = G::Prefs && G::Prefs->Use12HourFormat;
    setProp("AnTimePicker", "use12Hour", _use12HourFormat);
    // The hour goes in as 0 to 23, also in 12-hour mode, and SaveAsync reads it back on the same
    // scale.
    setProp("AnTimePicker", "hour", _alarm.TimeOfDay.time().hour());
    setProp("AnTimePicker", "minute", _alarm.TimeOfDay.time().minute());
    setProp("AnTimePicker", "second", _alarm.TimeOfDay.time().second());

    setSnoozeValue(_alarm.SnoozeIntervalInMinutes);
    co_await SetAlarmSoundOptions();
    if (!self) co_return;
    SetAlarmSchedule();
    // Set last: a save before this point would write half-filled controls over the stored alarm.
    m_setupDone = true;
    emit SetupFinished();
}

void AddEditAlarm::SetImage()
{
    // Falls back to the standard picture for display. _imageByteArray is left alone, so this
    // picture is not handed to the store as a picked one.
    if (_alarm.Image.isNull()) _alarm.Image = QImage(Platform::AppData::AssetsFolder() + QStringLiteral("/Images/alarm.png"));
    showImage(_alarm.Image);
}

// Keeps both forms of a picked picture: the decoded image for display and the file's own bytes,
// which SaveAsync passes on to be stored.
void AddEditAlarm::ChangeImage(const QImage& image, const QByteArray& bytes)
{
    _alarm.Image = image;
    _imageByteArray = bytes;
    showImage(image);
}

// ImgPic shows the picture the editor holds (the loaded or the picked one), through the engine's
// "alarmeditor" image provider; every new picture gets a new address.
void AddEditAlarm::showImage(const QImage& image)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return;
    // Registered on first use, once per engine; the engine takes ownership of the provider.
    if (!engine->imageProvider(EditorPictures::ProviderId)) engine->addImageProvider(EditorPictures::ProviderId, new EditorPictures);
    // QML caches images by address, so reusing the old id could leave the old picture on screen.
    // The new id in m_imageSource makes the signal below load the new one.
    const QString id = EditorPictures::Put(image, m_imageSource);
    m_imageSource = QUrl(QStringLiteral("image://") + EditorPictures::ProviderId + QLatin1Char('/') + id);
    emit ImageSourceChanged();
}

// Contains no co_await, so it finishes without suspending. The lists must already have their
// models, because it selects rows in them.
QCoro::Task<> AddEditAlarm::SetAlarmSoundOptions()
{
    setProp("BtnPlaySound", "text", res(QStringLiteral("BtnPlay")));
    // Stays at -1 when the stored id is not in the list, so no row is selected; saving in that
    // state stores sound id 1.
    int toastIndex = -1;
    for (int i = 0; i < ToastSounds().size(); ++i) {
        if (ToastSounds()[i].SoundId == _alarm.ToastSoundId) { toastIndex = i; break; }
    }
    setProp("CmbNotificationSoundsList", "currentIndex", toastIndex);

    switch (_alarm.SoundType) {
    case AlarmSoundType::BuiltIn: {
        setChecked("RbBuiltIn", true);
        // No stored name selects the first track, or -1 when there are no tracks. A stored name
        // that is not in the list also gives -1, and SaveAsync then asks for a sound if none is
        // chosen.
        const int index = _alarm.AlarmSoundFileName.isEmpty() ? (_builtInMusicTracks.isEmpty() ? -1 : 0)
                                                              : int(_builtInMusicTracks.indexOf(_alarm.AlarmSoundFileName));
        setProp("CmbBuiltInSoundsList", "currentIndex", index);
        break;
    }
    case AlarmSoundType::CustomMusic:
        setChecked("RbCustom", true);
        // _soundFile is set only for a file that exists. When it stays empty, SaveAsync reports a
        // missing sound instead of storing a name with no file behind it.
        if (Helpers::FileManager::FileExists(C::AlarmsFolder, QString(), _alarm.AlarmSoundFileName)) {
            setProp("TbSoundFileName", "text", _alarm.AlarmSoundFileName);
            try {
                _soundFile = Helpers::FileManager::GetFileAsync(C::AlarmsFolder, QString(), _alarm.AlarmSoundFileName);
            } catch (const Platform::PlatformError& e) {
                qCWarning(Platform::Log::Alarm(), "Alarm sound %s: %s", qPrintable(_alarm.AlarmSoundFileName), e.what());
                _soundFile.reset();
            }
        } else {
            setProp("TbSoundFileName", "text", res(QStringLiteral("LblNoAudioFileSelected")));
        }
        break;
    case AlarmSoundType::Radio:
        setChecked("RbRadio", true);
        if (_alarm.RadioStationId > 0) {
            // Starts on the first row, so a station id that is not in the list still leaves a
            // valid choice; -1 is for an empty list.
            int index = RadioStations().isEmpty() ? -1 : 0;
            if (AlarmOps::RadioOps::StationExists(QString::number(_alarm.RadioStationId))) {
                for (int i = 0; i < RadioStations().size(); ++i)
                    if (RadioStations()[i].StationId == _alarm.RadioStationId) { index = i; break; }
            }
            setProp("CmbRadioStationsList", "currentIndex", index);
        }
        break;
    }
    co_return;
}

void AddEditAlarm::SetAlarmSchedule()
{
    if (_alarm.RecurrenceType == AlarmRecurrenceType::Repeating) {
        setChecked("RbRecurring", true);
        // Fills the date picker with today as well, so that a switch to one-time starts from a
        // usable date.
        SetOneTimeDateForAlarm(Platform::Clock::Current().Now().date());
        // "Daily" ticks just that box. Otherwise each day's text is searched for in the schedule:
        // "Mon, Thu" ticks ChkMon and ChkThu and clears the other five.
        if (_alarm.AlarmId.trimmed().isEmpty() || _alarm.AlarmSchedule.contains(QLatin1String("Daily"))) {
            setChecked("ChkDaily", true);
        } else {
            for (int i = 0; i < 7; ++i)
                setChecked(kDayBoxes[i], _alarm.AlarmSchedule.contains(QLatin1String(kDayNames[i])));
        }
    } else {
        setChecked("RbOneTime", true);
        SetOneTimeDateForAlarm(_alarm.TimeOfDay.date());
    }
}

// Moves the alarm to the given day, keeping hour and minute and dropping seconds: 07:30:45 becomes
// 07:30:00. The picker is set to the same day, so the two agree.
void AddEditAlarm::SetOneTimeDateForAlarm(const QDate& day)
{
    const QTime t = _alarm.TimeOfDay.time();
    _alarm.TimeOfDay = AlarmCore::WallDateTime(day, QTime(t.hour(), t.minute(), 0));
    if (QObject* picker = el("AlarmCalendarDatePicker"))
        QMetaObject::invokeMethod(picker, "setDate", Q_ARG(QVariant, day.year()), Q_ARG(QVariant, day.month()),
                                  Q_ARG(QVariant, day.day()));
}

// ---- current-time line ----

QString AddEditAlarm::FormatTimeNow(const QTime& time, bool use12HourFormat)
{
    const QString sep = QStringLiteral(" :");
    if (use12HourFormat) {
        // Maps 0 to 23 onto 1 to 12: hour 0 gives 11 % 12 + 1 = 12, hour 12 gives 23 % 12 + 1 =
        // 12, and hour 13 gives 24 % 12 + 1 = 1.
        const int h = ((time.hour() + 11) % 12) + 1;
        const QString designator = time.hour() < 12 ? QLocale().amText() : QLocale().pmText();
        return twoDigits(h) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second()) + QLatin1Char(' ') + designator;
    }
    return twoDigits(time.hour()) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second());
}

void AddEditAlarm::Timer_Tick()
{
    setProp("TbTimeNow", "text", FormatTimeNow(Platform::Clock::Current().Now().time(), _use12HourFormat));
}

// ---- schedule and source ----

void AddEditAlarm::RbRecurring_Checked()
{
    setProp("RepeatingAlarmPanel", "visible", true);
    setProp("AlarmCalendarDatePicker", "visible", false);
}

void AddEditAlarm::RbOneTime_Checked()
{
    setProp("AlarmCalendarDatePicker", "visible", true);
    setProp("RepeatingAlarmPanel", "visible", false);
}

// Daily and single days exclude each other: the day boxes are cleared as well as disabled, so no
// hidden tick remains behind Daily.
void AddEditAlarm::ChkDaily_Checked()
{
    for (const char* box : kDayBoxes) {
        setProp(box, "enabled", false);
        setChecked(box, false);
    }
}

// Makes the day boxes usable again but does not restore earlier ticks. If none is ticked
// afterwards, GetRecurringAlarmSchedule still returns "Daily".
void AddEditAlarm::ChkDaily_Unchecked()
{
    for (const char* box : kDayBoxes) setProp(box, "enabled", true);
}

// Ends a running preview first, since it belongs to the source being left, then shows the one
// panel whose name matches and hides the others.
void AddEditAlarm::showSourcePanel(const QString& panel)
{
    StopPlayer();
    for (const char* p : {"BuiltInSoundsPanel", "CustomSoundPanel", "RadioSoundPanel"})
        setProp(p, "visible", panel == QLatin1String(p));
}

void AddEditAlarm::RbBuiltIn_Checked()
{
    showSourcePanel(QStringLiteral("BuiltInSoundsPanel"));
    // Chooses the first row when nothing is selected. The count test keeps an empty list at -1,
    // which SaveAsync recognises as no choice.
    if (currentIndex("CmbBuiltInSoundsList") < 0 && prop("CmbBuiltInSoundsList", "count").toInt() > 0)
        setProp("CmbBuiltInSoundsList", "currentIndex", 0);
}

void AddEditAlarm::RbCustom_Checked() { showSourcePanel(QStringLiteral("CustomSoundPanel")); }

void AddEditAlarm::RbRadio_Checked()
{
    showSourcePanel(QStringLiteral("RadioSoundPanel"));
    if (currentIndex("CmbRadioStationsList") < 0 && prop("CmbRadioStationsList", "count").toInt() > 0)
        setProp("CmbRadioStationsList", "currentIndex", 0);
}

QString AddEditAlarm::GetRecurringAlarmSchedule() const
{
    // Daily wins over single days. Otherwise the ticked days are joined in week order, so Monday
    // and Wednesday give "Mon, Wed", the form that SetAlarmSchedule searches.
    if (isChecked("ChkDaily")) return QStringLiteral("Daily");
    QStringList days;
    for (int i = 0; i < 7; ++i)
        if (isChecked(kDayBoxes[i])) days << QLatin1String(kDayNames[i]);
    return days.isEmpty() ? QStringLiteral("Daily") : days.join(QStringLiteral(", "));
}

// ---- music file ----

void AddEditAlarm::BtnChooseSoundFile_Click() { ChooseSoundFileAsync(); }

// Just remembers the picked path; the copy into the alarms folder waits until SaveAsync, so
// cancelling the editor leaves no file behind.
QCoro::Task<> AddEditAlarm::ChooseSoundFileAsync()
{
    QPointer<AddEditAlarm> self(this);
    Platform::FileOpenPicker picker(this);
    picker.SuggestedStartLocation = Platform::PickerLocationId::MusicLibrary;
    picker.ViewMode = Platform::PickerViewMode::List;
    picker.FileTypeFilter << QStringLiteral(".mp3");
    const QString path = co_await picker.PickSingleFileAsync();
    // An empty path means nothing was picked; the earlier choice then stays.
    if (!self || path.isEmpty()) co_return;
    _soundFile = Helpers::StorageFile{path};
    setProp("TbSoundFileName", "text", _soundFile->Name());
}

// ---- preview ----

void AddEditAlarm::StopPlayer()
{
    // Callers use this without checking the state first; when nothing is playing, the button,
    // source and rate are left as they are.
    if (!m_soundPlayer || !m_soundPlayer->IsPlaying()) return;
    m_soundPlayer->Stop();
    setProp("BtnPlaySound", "text", res(QStringLiteral("BtnPlay")));
    m_soundPlayer->SetSource(QUrl());
    m_soundPlayer->SetPlaybackRate(0);
}

void AddEditAlarm::BtnPlaySound_Click() { PlaySoundAsync(); }

// Works as a toggle: a playing sound is stopped, otherwise a source is chosen. Playback itself
// starts in SoundPlayer_MediaOpened; PlayerBusy runs until that handler or SoundPlayer_MediaFailed
// turns it off.
QCoro::Task<> AddEditAlarm::PlaySoundAsync()
{
    if (m_soundPlayer->IsPlaying()) {
        StopPlayer();
        co_return;
    }
    setProp("PlayerBusy", "running", true);
    QUrl source;
    try {
        if (isChecked("RbBuiltIn")) {
            const int index = currentIndex("CmbBuiltInSoundsList");
            // With no row selected, the index is -1 and the source stays empty, which ends in the
            // common exit below.
            if (index >= 0 && index < _builtInMusicTracks.size()) {
                source = QUrl::fromLocalFile(AlarmClockOps::GetBuiltInAlarmMusicTrack(_builtInMusicTracks[index]));
            }
        } else if (isChecked("RbRadio")) {
            const int index = currentIndex("CmbRadioStationsList");
            if (index >= 0 && index < RadioStations().size()) {
                const QUrl url(RadioStations()[index].StationUrl);
                // Station addresses with another scheme leave the source empty, so the preview
                // does not start.
                if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) source = url;
            }
        } else {
            // Without a picked or loaded file, the one named in the alarm is looked up. A failure
            // is caught here, so the empty _soundFile leads to the quiet exit.
            if (!_soundFile && !_alarm.AlarmSoundFileName.isEmpty()) {
                try {
                    _soundFile = Helpers::StorageFile{AlarmClockOps::GetCustomAlarmMusicFile(_alarm.AlarmSoundFileName)};
                } catch (const Platform::PlatformError& e) {
                    qCWarning(Platform::Log::Alarm(), "Alarm sound %s: %s", qPrintable(_alarm.AlarmSoundFileName), e.what());
                    _soundFile.reset();
                }
            }
            if (_soundFile) source = QUrl::fromLocalFile(_soundFile->Path);
        }
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Audio(), "Sound preview: %s", e.what());
        // Clearing the source sends a failure through the same exit as "nothing chosen", which
        // also switches PlayerBusy off.
        source.clear();
    }
    if (source.isEmpty()) {
        setProp("PlayerBusy", "running", false);
        co_return;
    }
    m_soundPlayer->SetSource(source);
}

// Sets the rate back to 1.0 before playing, because StopPlayer leaves it at 0.
void AddEditAlarm::SoundPlayer_MediaOpened()
{
    m_soundPlayer->SetPlaybackRate(1.0);
    m_soundPlayer->Play();
    setProp("PlayerBusy", "running", false);
    setProp("BtnPlaySound", "text", res(QStringLiteral("BtnStop")));
}

// Brings the controls back to the idle state, so the button offers Play again after a source that
// could not be opened.
void AddEditAlarm::SoundPlayer_MediaFailed()
{
    setProp("PlayerBusy", "running", false);
    setProp("BtnPlaySound", "text", res(QStringLiteral("BtnPlay")));
}

// ---- picture ----

void AddEditAlarm::SelectPicture_Tapped() { SelectPictureAsync(); }

// Checks the picked file in steps: header, side lengths, then a full decode. The current picture
// is replaced only when every step succeeds.
QCoro::Task<> AddEditAlarm::SelectPictureAsync()
{
    QPointer<AddEditAlarm> self(this);
    Platform::FileOpenPicker picker(this);
    picker.SuggestedStartLocation = Platform::PickerLocationId::PicturesLibrary;
    picker.ViewMode = Platform::PickerViewMode::Thumbnail;
    picker.FileTypeFilter << QStringLiteral(".jpg") << QStringLiteral(".jpeg") << QStringLiteral(".png")
                          << QStringLiteral(".gif");
    const QString path = co_await picker.PickSingleFileAsync();
    if (!self || path.isEmpty()) co_return;

    // The dimensions come from the file's header; its bytes are read only for a picture within the limit.
    QImageReader reader(path);
    // The format is taken from the content, not the extension, so a PNG named "photo.jpg" is still
    // read.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid()) {
        qCWarning(Platform::Log::Shell(), "picture not readable: %s", qPrintable(reader.errorString()));
        // No QPointer test is needed after this wait, because the coroutine returns at once
        // without touching the editor.
        co_await showMessage(QStringLiteral("MsgImageReadErrorTitle"), QStringLiteral("MsgImageReadErrorContent"));
        co_return;
    }
    // Each side is tested on its own; a side of exactly MaxImageSide is accepted.
    if (size.width() > MaxImageSide || size.height() > MaxImageSide) {
        co_await showMessage(QStringLiteral("MsgImageSizeErrorTitle"), QStringLiteral("MsgImageSizeErrorContent"));
        co_return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(Platform::Log::Shell(), "picture not readable: %s", qPrintable(file.errorString()));
        co_await showMessage(QStringLiteral("MsgImageReadErrorTitle"), QStringLiteral("MsgImageReadErrorContent"));
        co_return;
    }
    const QByteArray bytes = file.readAll();
    QImage image;
    image.loadFromData(bytes);
    // A readable header does not prove that the rest decodes, so a file cut short can still end up
    // here.
    if (image.isNull()) {
        qCWarning(Platform::Log::Shell(), "picture not readable: %s", qPrintable(path));
        co_await showMessage(QStringLiteral("MsgImageReadErrorTitle"), QStringLiteral("MsgImageReadErrorContent"));
        co_return;
    }
    ChangeImage(image, bytes);
}

// ---- test toast ----

void AddEditAlarm::BtnTestToast_OnClick()
{
    const int index = currentIndex("CmbNotificationSoundsList");
    if (index < 0 || index >= ToastSounds().size()) return;
    // A separate alarm object, so the test uses the row selected now without changing the alarm
    // being edited.
    Alarm test;
    test.AlarmId = QStringLiteral("TestAlarm");
    test.Title = QStringLiteral("Alarm Clock Notification");
    test.Content = QStringLiteral("This is a test alarm notification");
    test.ToastSoundId = ToastSounds()[index].SoundId;
    AlarmClockOps::TestToastNotification(test);
}

// ---- save ----

QCoro::Task<> AddEditAlarm::showMessage(const QString& titleKey, const QString& contentKey)
{
    co_await App::ShowMessage(res(titleKey), res(contentKey));
}

void AddEditAlarm::BtnCancel_OnClick()
{
    StopPlayer();
    emit CancelButtonClicked();
}

void AddEditAlarm::BtnSave_OnClick() { SaveAsync(); }

// Returns the name under which the chosen file lies in the alarms folder, or nullopt when it could
// not be stored. _soundFile must be set, as it is dereferenced without a test; SaveAsync checks it
// beforehand.
std::optional<QString> AddEditAlarm::storeChosenSoundFile()
{
    // Made absolute so that it can be compared with the absolute folder of the picked file.
    const QString alarmsDir = QFileInfo(Platform::AppData::LocalFolder() + QLatin1Char('/') + C::AlarmsFolder).absoluteFilePath();
    const QFileInfo source(_soundFile->Path);
    // The alarm's own stored file: nothing to copy.
    if (source.absolutePath() == alarmsDir && Helpers::FileManager::FileExists(C::AlarmsFolder, QString(), source.fileName()))
        return source.fileName();
    try {
        // A file of the same name already in "Alarms" is reused only when it holds the same bytes;
        // a different file gets a name of its own ("song (2).mp3").
        const QByteArray digest = fileDigest(source.absoluteFilePath());
        // Going on with an empty digest would also make it equal to that of a stored file that
        // cannot be opened, and the loop would take the two for the same music.
        if (digest.isEmpty()) return std::nullopt;
        // Control characters in the picked name become "_" (such a name is no plain file name).
        using Helpers::FileManager;
        QString name = FileManager::PlainFileName(source.fileName());
        // Ends at a free name or at a stored file with the same bytes. If "song.mp3" and "song
        // (2).mp3" both hold other music, the third pass tests "song (3).mp3".
        for (int n = 2; FileManager::FileExists(C::AlarmsFolder, QString(), name); ++n) {
            const auto existing = FileManager::GetFileAsync(C::AlarmsFolder, QString(), name);
            if (fileDigest(existing.Path) == digest) return name;
            // Built from the picked name, not the last attempt, so numbers do not pile up as "song
            // (2) (3).mp3".
            name = FileManager::PlainFileName(source.completeBaseName() + QStringLiteral(" (%1).").arg(n) + source.suffix());
        }
        FileManager::SaveStorageFileAsync(C::AlarmsFolder, QString(), name, *_soundFile);
        if (!FileManager::FileExists(C::AlarmsFolder, QString(), name)) {
            qCWarning(Platform::Log::Shell(), "music file not found in the alarms folder after copying: %s", qPrintable(name));
            return std::nullopt;
        }
        return name;
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Shell(), "copying the music file failed: %s", e.what());
        return std::nullopt;
    }
}

// Gives true after the alarm has been stored. The checks run first and collect failures; files and
// the record are touched only when all checks have passed.
QCoro::Task<bool> AddEditAlarm::SaveAsync()
{
    // The event loop runs on while a message is open, so Save can be pressed again; m_saving turns
    // that second call away. Each later exit that leaves a live editor must reset it.
    if (m_saving || !m_setupDone) co_return false;
    m_saving = true;
    QPointer<AddEditAlarm> self(this);
    bool failed = false;
    const QDateTime now = Platform::Clock::Current().Now();
    // A wheel still gliding stops on the row it shows; hour and minute then name that row.
    if (QObject* wheels = el("AnTimePicker")) QMetaObject::invokeMethod(wheels, "commit");
    const QTime picked(prop("AnTimePicker", "hour").toInt(), prop("AnTimePicker", "minute").toInt(), 0);

    // 1. Time and date: the wall time picked, also one the clocks skip that day (it rings at the
    // first minute after the gap).
    if (isChecked("RbRecurring")) {
        // A repeating alarm gets today's date without a test against now, so its time may already
        // have passed today.
        _alarm.TimeOfDay = AlarmCore::WallDateTime(now.date(), picked);
        _alarm.RecurrenceType = AlarmRecurrenceType::Repeating;
    } else if (isChecked("RbOneTime")) {
        const auto day = datePickerDate();
        if (day) {
            _alarm.TimeOfDay = AlarmCore::WallDateTime(*day, picked);
            _alarm.RecurrenceType = AlarmRecurrenceType::OneTime;
        }
        // The time must be strictly later than now. At 14:20:35, picking 14:20 today means
        // 14:20:00 and is refused, while 14:21 passes.
        if (!day || !(_alarm.TimeOfDay > now)) {
            co_await showMessage(QStringLiteral("MsgAlarmDateErrorTitle"), QStringLiteral("MsgAlarmDateErrorContent"));
            if (!self) co_return false;
            // Noted rather than returned, so the title and sound are checked too and the user
            // learns of those problems in the same attempt.
            failed = true;
        }
    }
    // 2. Title.
    const QString title = prop("TxtTitle", "text").toString();
    if (title.isEmpty()) {
        setProp("TbTitleErrorMsg", "visible", true);
        if (QObject* box = el("TxtTitle")) QMetaObject::invokeMethod(box, "forceActiveFocus");
        failed = true;
    } else {
        _alarm.Title = title;
        setProp("TbTitleErrorMsg", "visible", false);
    }
    // 3. Content: an emptied box keeps the old text.
    const QString content = prop("TxtContent", "text").toString();
    if (!content.isEmpty()) _alarm.Content = content;
    // 4. Sound choice.
    const bool builtIn = isChecked("RbBuiltIn");
    const bool radio = isChecked("RbRadio");
    // The rows are read once, so the range checks and the later list accesses use the same
    // numbers.
    const int builtInIndex = currentIndex("CmbBuiltInSoundsList");
    const int stationIndex = currentIndex("CmbRadioStationsList");
    if (builtIn) {
        if (builtInIndex < 0 || builtInIndex >= _builtInMusicTracks.size()) {
            co_await showMessage(QStringLiteral("MsgNoAlarmSoundTitle"), QStringLiteral("MsgNoAlarmSoundContent"));
            if (!self) co_return false;
            failed = true;
        }
    } else if (radio) {
        if (stationIndex < 0 || stationIndex >= RadioStations().size()) {
            co_await showMessage(QStringLiteral("MsgNoAlarmStationTitle"), QStringLiteral("MsgNoAlarmStationContent"));
            if (!self) co_return false;
            failed = true;
        }
    } else if (!_soundFile) {
        co_await showMessage(QStringLiteral("MsgNoAlarmSoundTitle"), QStringLiteral("MsgNoAlarmSoundContent"));
        if (!self) co_return false;
        failed = true;
    }
    // 5. Any failure: nothing is stored, the editor stays open.
    if (failed) {
        m_saving = false;
        co_return false;
    }
    // 6. Commit the sound. The previous custom file is only removed after the record is stored.
    if (builtIn) {
        _alarm.SoundType = AlarmSoundType::BuiltIn;
        _alarm.AlarmSoundFileName = _builtInMusicTracks[builtInIndex];
    } else if (radio) {
        _alarm.SoundType = AlarmSoundType::Radio;
        _alarm.RadioStationId = RadioStations()[stationIndex].StationId;
    } else {
        // StopPlayer does nothing when no sound is playing, so the source is cleared separately
        // before the file is copied.
        StopPlayer();
        m_soundPlayer->SetSource(QUrl());
        const auto stored = storeChosenSoundFile();
        if (!stored) {
            co_await showMessage(QStringLiteral("MsgAlarmSoundCopyErrorTitle"), QStringLiteral("MsgAlarmSoundCopyErrorContent"));
            if (self) m_saving = false;
            co_return false;
        }
        _alarm.SoundType = AlarmSoundType::CustomMusic;
        _alarm.AlarmSoundFileName = *stored;
        // From here on the editor refers to the stored copy, so a retry after a failed store
        // starts from that file and no longer from the picked one.
        _soundFile = Helpers::FileManager::GetFileAsync(C::AlarmsFolder, QString(), *stored);
    }
    // 7. The rest of the form.
    _alarm.MuteOnDetectingLight = isChecked("TsAlarmMuteOnLight");
    _alarm.SnoozeIntervalInMinutes = snoozeValue();
    // Filled in for one-time alarms too; RecurrenceType tells which kind the alarm is.
    _alarm.AlarmSchedule = GetRecurringAlarmSchedule();
    const int toastIndex = currentIndex("CmbNotificationSoundsList");
    _alarm.ToastSoundId = (toastIndex >= 0 && toastIndex < ToastSounds().size()) ? ToastSounds()[toastIndex].SoundId : 1;
    // 8. Store.
    if (_alarm.Content.trimmed().isEmpty()) _alarm.Content = QString(QLatin1String(""));
    if (_alarm.AlarmSoundFileName.trimmed().isEmpty()) _alarm.AlarmSoundFileName = QString(QLatin1String(""));
    // Covers a snooze box that was empty or set to 0; 5 is also the value a new alarm starts with.
    if (_alarm.SnoozeIntervalInMinutes == 0) _alarm.SnoozeIntervalInMinutes = 5;
    // The outcome is carried out of the try block in a flag, because C++ does not allow co_await
    // inside a catch handler and the message needs one.
    bool stored = true;
    try {
        if (_alarm.AlarmId.trimmed().isEmpty())
            AlarmClockOps::CreateAlarm(_alarm, _imageByteArray, AlarmType::Regular, false);
        else
            AlarmClockOps::UpdateAlarm(_alarm, _imageByteArray, AlarmType::Regular);
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Alarm(), "Saving the alarm failed: %s", e.what());
        stored = false;
    }
    // Returning here also keeps the previous music file, which the stored record may still name.
    if (!stored) {
        co_await showMessage(QStringLiteral("MsgAlarmSaveErrorTitle"), QStringLiteral("MsgAlarmSaveErrorContent"));
        if (self) m_saving = false;
        co_return false;
    }
    // The previous copied music file goes once the record no longer names it (and no other alarm does).
    if (m_storedAlarm && m_storedAlarm->SoundType == AlarmSoundType::CustomMusic
        && !(_alarm.SoundType == AlarmSoundType::CustomMusic && _alarm.AlarmSoundFileName == m_storedAlarm->AlarmSoundFileName))
        AlarmClockOps::DeleteCustomAlarmSoundFile(*m_storedAlarm);
    // Becomes the new basis for comparison, so a further save from this editor judges the old
    // music file by what is now stored.
    m_storedAlarm = _alarm;
    // Reset before the signal, since a handler may close the editor; after the emit no member is
    // used.
    m_saving = false;
    // 9. Report.
    emit SaveButtonClicked(_alarm);
    co_return true;
}

} // namespace Velmora::Views::SubViews::Modals
