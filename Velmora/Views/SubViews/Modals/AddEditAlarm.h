#pragma once
#include "AlarmOps/Models/Alarm.h"
#include "Helpers/FileManager.h"

#include <QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace NetRadio { struct RadioStation; }
namespace AlarmOps::Models::Lists { struct ToastSound; }
namespace Platform { class DispatcherTimer; class MediaElement; }

namespace Velmora::Views::SubViews::Modals {

// The alarm editor: creates a new alarm, edits one, or creates a one-time alarm for a date of
// the calendar. Works on a private copy of the record and stores it on a successful save.
// Markup: AddEditAlarm.qml (root AddEditAlarmBase). Hosts create it with Create().
class AddEditAlarm : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AddEditAlarmBase)
    Q_PROPERTY(QUrl imageSource READ ImageSource NOTIFY ImageSourceChanged)
    Q_PROPERTY(QString addTitleText READ AddTitleText CONSTANT)
    Q_PROPERTY(QDate today READ Today CONSTANT)
public:
    explicit AddEditAlarm(QQuickItem* parent = nullptr);
    ~AddEditAlarm() override;

    // Loads the markup with the constructor's arguments and places the editor in `container`.
    // The editor's setup starts at once (the loaded handler).
    static AddEditAlarm* Create(QQuickItem* container, const QString& alarmId, bool isNewCalendarEvent,
                                const QDateTime& newCalendarEventDate);

    // The constructor's arguments (set before the markup completes).
    void SetArguments(const QString& alarmId, bool isNewCalendarEvent, const QDateTime& newCalendarEventDate);

    // Handlers of the markup.
    Q_INVOKABLE void AddEditAlarmContent_Loaded();
    Q_INVOKABLE void AddEditAlarmContent_Unloaded();
    Q_INVOKABLE void RbRecurring_Checked();
    Q_INVOKABLE void RbOneTime_Checked();
    Q_INVOKABLE void ChkDaily_Checked();
    Q_INVOKABLE void ChkDaily_Unchecked();
    Q_INVOKABLE void RbBuiltIn_Checked();
    Q_INVOKABLE void RbCustom_Checked();
    Q_INVOKABLE void RbRadio_Checked();
    Q_INVOKABLE void BtnChooseSoundFile_Click();
    Q_INVOKABLE void BtnPlaySound_Click();
    Q_INVOKABLE void SelectPicture_Tapped();
    Q_INVOKABLE void BtnTestToast_OnClick();
    Q_INVOKABLE void BtnSave_OnClick();
    Q_INVOKABLE void BtnCancel_OnClick();
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    // The awaitable forms of the handlers above that wait for something.
    QCoro::Task<> SetupAlarm();
    QCoro::Task<> ChooseSoundFileAsync();
    QCoro::Task<> PlaySoundAsync();
    QCoro::Task<> SelectPictureAsync();
    // True when the alarm was stored and SaveButtonClicked raised.
    QCoro::Task<bool> SaveAsync();

    // Sets the picture and its bytes together.
    void ChangeImage(const QImage& image, const QByteArray& bytes);

    // The schedule text of the day boxes: "Daily", or "Mon, Wed, Fri".
    QString GetRecurringAlarmSchedule() const;
    // The current-time line for a local time.
    static QString FormatTimeNow(const QTime& time, bool use12HourFormat);

    const AlarmOps::Models::Alarm& WorkingAlarm() const { return _alarm; }
    bool IsSetupDone() const { return m_setupDone; }
    QUrl ImageSource() const { return m_imageSource; }
    QString AddTitleText() const;
    QDate Today() const;
    Platform::MediaElement* SoundPlayer() const { return m_soundPlayer; }

    // The alarm's picture is refused above this many pixels in either direction.
    static constexpr int MaxImageSide = 2048;

signals:
    void SaveButtonClicked(const AlarmOps::Models::Alarm& alarm);
    void CancelButtonClicked();
    void ImageSourceChanged();
    // Setup has finished (the form reflects the working copy).
    void SetupFinished();

protected:
    void componentComplete() override;

private:
    void Timer_Tick();
    void SetImage();
    void showImage(const QImage& image);
    QCoro::Task<> SetAlarmSoundOptions();
    void SetAlarmSchedule();
    void SetOneTimeDateForAlarm(const QDate& day);
    void StopPlayer();
    void SoundPlayer_MediaOpened();
    void SoundPlayer_MediaFailed();
    void showSourcePanel(const QString& panel);
    QCoro::Task<> showMessage(const QString& titleKey, const QString& contentKey);
    // Copies the chosen music file into "Alarms"; answers the stored name, or none on failure.
    std::optional<QString> storeChosenSoundFile();

    QObject* el(const char* name) const;
    QVariant prop(const char* element, const char* property) const;
    void setProp(const char* element, const char* property, const QVariant& value) const;
    bool isChecked(const char* element) const { return prop(element, "checked").toBool(); }
    void setChecked(const char* element, bool on) const { setProp(element, "checked", on); }
    int currentIndex(const char* element) const { return prop(element, "currentIndex").toInt(); }
    std::optional<QDate> datePickerDate() const;
    int snoozeValue() const;
    void setSnoozeValue(int v) const;

    // The constructor's arguments.
    QString _alarmId;
    bool _isNewCalendarEvent = false;
    QDateTime _newCalendarEventDate;

    Platform::DispatcherTimer* _timer = nullptr;
    bool _use12HourFormat = false;
    AlarmOps::Models::Alarm _alarm;
    // The record as stored when the editor opened (none for a new alarm).
    std::optional<AlarmOps::Models::Alarm> m_storedAlarm;
    std::optional<QByteArray> _imageByteArray;
    std::optional<Helpers::StorageFile> _soundFile;
    QStringList _builtInMusicTracks;
    Platform::MediaElement* m_soundPlayer = nullptr;
    QUrl m_imageSource;
    bool m_setupDone = false;
    bool m_saving = false;

    static const QList<NetRadio::RadioStation>& RadioStations();
    static const QList<AlarmOps::Models::Lists::ToastSound>& ToastSounds();
};

} // namespace Velmora::Views::SubViews::Modals
