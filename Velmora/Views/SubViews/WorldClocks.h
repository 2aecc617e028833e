#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/ViewModels/WorldClockViewModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::SubViews {

namespace Modals { class AddEditClockContentDialog; }

// The world clocks under the home time and date: each clock's city, time, date, weather and
// exchange rate, with edit and delete per clock and add (up to MaxClocks) in the header.
// Markup: WorldClocks.qml (root WorldClocksBase).
class WorldClocks : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(WorldClocksBase)
    Q_PROPERTY(AlarmOps::ViewModels::WorldClockViewModel* viewModel READ ViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString weatherFontFamily READ WeatherFontFamily CONSTANT)
public:
    static constexpr int MaxClocks = 15;

    explicit WorldClocks(QQuickItem* parent = nullptr);

    AlarmOps::ViewModels::WorldClockViewModel* ViewModel() const { return _viewModel; }
    QString WeatherFontFamily() const;

    Q_INVOKABLE void WorldClocks_Loaded();
    // A view model only if there is none, then a fresh load.
    QCoro::Task<> RefreshData();
    // The header's add button: the clock dialog for a new clock, or the limit message.
    Q_INVOKABLE void SubViewHeader_OnActionButtonClicked();
    // Row buttons: the row's clock (its data context).
    Q_INVOKABLE void BtnEditClock_OnClick(QObject* clock);
    Q_INVOKABLE void BtnDeleteClock_OnClick(QObject* clock);
    // Shows the clock dialog; a save stores the clock and loads the list again.
    QCoro::Task<> ShowAddEditClockDialog(AlarmOps::Models::WorldClock* clock);
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    // The clock dialog now open, if any.
    Modals::AddEditClockContentDialog* OpenDialog() const;

signals:
    void viewModelChanged();

protected:
    void componentComplete() override;

private:
    QQuickItem* dialogHost();
    QPointer<AlarmOps::ViewModels::WorldClockViewModel> _viewModel;
    QPointer<Modals::AddEditClockContentDialog> _dialog;
};

} // namespace Velmora::Views::SubViews
