#pragma once
#include "AlarmOps/Models/Fwd.h"
#include "AlarmOps/Models/WorldClock.h"
#include "Helpers/BindableBase.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>

namespace Helpers { class ClockTimer; }
namespace Platform { class DateTimeFormatter; }

namespace AlarmOps::ViewModels {

// The world-clocks view's data: the home time and date, and the stored clocks with their local
// time and date (worked out here every minute, on the minute), weather and exchange rate (from
// the one-hour cache "WorldClocksData" / "WorldClocksLastUpdated", else from the services).
//
// Each load replaces the shown collection. A load whose collection has been replaced, or whose
// view model is gone, stops at its next step: a late reply changes nothing and is not cached.
class WorldClockViewModel : public Helpers::BindableBase {
    Q_OBJECT
    Q_PROPERTY(QString homeTime READ HomeTime NOTIFY homeTimeChanged)
    Q_PROPERTY(QString homeDate READ HomeDate NOTIFY homeDateChanged)
    Q_PROPERTY(QVariantList clocks READ ClockObjects NOTIFY clocksChanged)
    Q_PROPERTY(bool isBusy READ IsBusy NOTIFY isBusyChanged)
public:
    using PrefsPtr = std::shared_ptr<Models::Preferences>;
    // The text shown for a value that could not be had.
    static inline const QString NotAvailable = QStringLiteral("-NA-");

    // Takes G::Prefs (the defaults when none are loaded), shows the time, and ticks with the
    // shared one-second timer (started here).
    explicit WorldClockViewModel(QObject* parent = nullptr);
    ~WorldClockViewModel() override;

    // Shared by every view model: the one-second timer (on the whole seconds of the wall clock)
    // and the long date format.
    static Helpers::ClockTimer& Timer();
    static const Platform::DateTimeFormatter& LongDateFormatter();

    QString HomeTime() const { return _homeTime; }
    QString HomeDate() const { return _homeDate; }
    // The clocks shown, in store order; owned by the view model (replaced by every load).
    const QList<Models::WorldClock*>& Clocks() const { return _clocks; }
    // The clocks for the markup (each a WorldClock object).
    QVariantList ClockObjects() const;
    bool IsBusy() const { return _isBusy; }
    PrefsPtr Prefs() const { return _prefs; }

    // Reads the clocks (the three default ones when none is stored), shows their times, then
    // their weather and rates. Store, table and cache failures are logged, never thrown.
    QCoro::Task<> LoadDataForView();
    // Creates (no ClockId) or updates the clock in the store, then loads again.
    QCoro::Task<> SaveClock(Models::WorldClock* clock);
    // Removes a stored clock, then loads again; a clock without ClockId is ignored.
    QCoro::Task<> DeleteClock(Models::WorldClock* clock);

    // One second passed: at second 0 of the device clock the times are shown anew.
    void Timer_Tick();
    void UpdateTime();
    // Every clock's time and date in its zone; "-NA-" for a clock whose zone is unknown.
    void UpdateForeignCitiesTime();
    QCoro::Task<> UpdateForeignCitiesData();
    QCoro::Task<> GetOnlineForeignCitiesWeather();
    QCoro::Task<> GetOnlineForeignCitiesCurrency();

signals:
    void homeTimeChanged();
    void homeDateChanged();
    void clocksChanged();
    void isBusyChanged();
    // A load ran to its end (not one stopped because a newer load or the view replaced it).
    void LoadCompleted();

private:
    using Collection = QPointer<QObject>;
    void setClocks(std::vector<std::unique_ptr<Models::WorldClock>> clocks);
    void setBusy(bool busy);
    // The load that owns `collection` may go on: this view model still shows that collection.
    static bool current(const QPointer<WorldClockViewModel>& self, const Collection& collection);
    // Weather and rates for the clocks of `collection`; false when the load was superseded.
    QCoro::Task<bool> fetchOnline(Collection collection);
    QCoro::Task<bool> fetchWeather(Collection collection);
    QCoro::Task<bool> fetchCurrency(Collection collection);
    void applyCache();
    bool lacksData(const Models::WorldClock& clock) const;
    void cacheIfComplete();

    PrefsPtr _prefs;
    QString _homeTime;
    QString _homeDate;
    QList<Models::WorldClock*> _clocks;
    QObject* _collection = nullptr;   // parent of the clocks shown
    QString _homeCurrency;            // of the last rate fetch or cache check
    bool _isBusy = false;
};

} // namespace AlarmOps::ViewModels
