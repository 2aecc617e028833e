#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/Preferences.h"
#include "NetRadio/RadioStation.h"
#include "RSS/Lists/NewsCategory.h"
#include "TimeZone/Models.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::SubViews {

// The settings view: the preferences no other view edits, read back into G::Prefs and stored
// only on save (the header's action button or Ctrl+S); the home location with its own button;
// reset to the defaults; the custom-feed check; the social-network login.
// Markup: AppSettings.qml (root AppSettingsBase). The handlers read and set the named controls.
class AppSettings : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppSettingsBase)
public:
    // Index order of CmbFeedType (not the order of the FeedType members).
    enum FeedTypeIndex { NewsHeadlinesIndex = 0, CustomFeedIndex = 1, SocialNetworkIndex = 2 };
    static int FeedTypeToIndex(AlarmOps::Models::FeedType type);
    static AlarmOps::Models::FeedType IndexToFeedType(int index);

    // Class-wide lists, built once on first use.
    static const QStringList& ColorsPropertyInfo();
    static const QList<RSS::Lists::NewsCategory>& NewsCategories();
    static const QList<NetRadio::RadioStation>& RadioStations();
    static const QList<TimeZone::Models::CountryModel>& Countries();
    // The social network's client id and secret: service settings, never in the source.
    static QString FacebookAppId();
    static QString FacebookAppSecret();

    static inline const QString LoginText = QStringLiteral("Login to Facebook");
    static inline const QString LogoutText = QStringLiteral("Logout from Facebook");
    static inline const QString ResetTitle = QStringLiteral("Done");
    static inline const QString ResetContent = QStringLiteral("All settings have been reset to default values.");

    explicit AppSettings(QQuickItem* parent = nullptr);

    Q_INVOKABLE void AppSettings_Loaded();
    Q_INVOKABLE void SubViewHeader_OnActionButtonClicked();
    Q_INVOKABLE void CmbCountries_OnSelectionChanged();
    Q_INVOKABLE void SaveHomeLocation_OnClick();
    Q_INVOKABLE void ResetSettings_OnClick();
    Q_INVOKABLE void TsShowFeeds_Toggled();
    Q_INVOKABLE void CmbFeedType_SelectionChanged();
    Q_INVOKABLE void BtnFacebook_OnClick();
    Q_INVOKABLE void BtnValidateCustomFeedUrl_Click();
    Q_INVOKABLE void RbSleepToMusic_OnChecked();
    Q_INVOKABLE void RbSleepToRadio_OnChecked();
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    // Stores the controls, then closes the view; false (view left open) when storing failed.
    // Pressed while the view is still loading, it waits until every control is filled.
    QCoro::Task<bool> Save() override;

    // The runs the handlers start, for callers that wait for them.
    QCoro::Task<> BindDataToControls();
    QCoro::Task<> ResetSettings();
    QCoro::Task<> ValidateCustomFeedUrl();
    QCoro::Task<> ToggleFacebookLogin();
    QCoro::Task<> FillSleepMusicList();
    void FillSleepRadioList();
    // Writes the controls into G::Prefs and stores them; false when the store failed (G::Prefs
    // and storage then unchanged).
    bool SaveSettings();
    // True when the home location was stored.
    bool SaveHomeLocation();
    void SetFeedControlsVisibility();

    bool IsLoaded() const { return m_loaded; }
    bool IsValidating() const { return m_validating; }

signals:
    // The load has finished (every control filled).
    void LoadFinished();
    // A custom-feed check has finished.
    void ValidationFinished();
    // A login or logout started by the button has finished.
    void FacebookFinished();

protected:
    void componentComplete() override;

private:
    QObject* el(const char* name) const;
    QVariant prop(const char* element, const char* property) const;
    void setProp(const char* element, const char* property, const QVariant& value) const;
    void showFeedPanel(int index) const;
    void setNumber(const char* element, quint32 value) const;
    quint32 number(const char* element) const;
    void selectColor(const char* element, const QString& name) const;
    QString selectedColor(const char* element, const QString& current) const;
    void bindHomeLocation();
    // Fills CmbTimeZones (and m_zones) with the zones of a country, nothing selected yet.
    void listZones(const QString& countryCode);
    void showValidationMessage(const QString& key, const QString& colorName);
    QCoro::Task<> loadAsync();

    QList<TimeZone::Models::TimeZoneModel> m_zones;
    QStringList m_playlists;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_saveWaiting = false;   // a save pressed during the load waits for its end
    bool m_validating = false;
};

} // namespace Velmora::Views::SubViews
