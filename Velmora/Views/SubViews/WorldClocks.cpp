/*
 * Connects the world clock list's buttons to its view model and runs the clock dialog for both
 * adding and editing. Adding passes a new clock without a parent, editing passes the row's
 * existing one, and ShowAddEditClockDialog uses that difference to decide who owns the clock. A
 * save travels from the dialog's signal to the view model.
 */
#include "Velmora/Views/SubViews/WorldClocks.h"

#include "AlarmOps/G.h"
#include "Platform/Log.h"
#include "Velmora/App.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"
#include "Velmora/Views/CustomControls/WeatherFont.h"
#include "Velmora/Views/SubViews/Modals/AddEditClockContentDialog.h"

using AlarmOps::Models::WorldClock;
using AlarmOps::ViewModels::WorldClockViewModel;

namespace Velmora::Views::SubViews {

WorldClocks::WorldClocks(QQuickItem* parent) : SubViewBase(parent), _viewModel(new WorldClockViewModel(this)) {}

void WorldClocks::componentComplete()
{
    SubViewBase::componentComplete();
    // The header is a child from the markup, so it is looked up only once the component is
    // complete.
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("Header"))) {
        connect(header, &SubViewHeader::CloseClicked, this, &SubViewBase::CloseView);
        connect(header, &SubViewHeader::ActionButtonClicked, this, &WorldClocks::SubViewHeader_OnActionButtonClicked);
    }
}

Modals::AddEditClockContentDialog* WorldClocks::OpenDialog() const { return _dialog; }

QString WorldClocks::WeatherFontFamily() const { return WeatherFont::Family(); }

QString WorldClocks::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

// The task is not awaited: it starts running at once and the load continues after this handler
// returns.
void WorldClocks::WorldClocks_Loaded() { RefreshData(); }

QCoro::Task<> WorldClocks::RefreshData()
{
    if (!_viewModel) {
        _viewModel = new WorldClockViewModel(this);
        emit viewModelChanged();
    }
    co_await _viewModel->LoadDataForView();
}

void WorldClocks::SubViewHeader_OnActionButtonClicked()
{
    if (!_viewModel) return;
    // With 14 clocks one more may be added; with 15 the message appears instead.
    if (_viewModel->Clocks().size() < MaxClocks) {
        ShowAddEditClockDialog(new WorldClock());
        return;
    }
    App::ShowMessage(G::ResLoader().GetString(QStringLiteral("LblClockLimitTitle")),
                     G::ResLoader().GetString(QStringLiteral("LblClockLimitMsg")));
}

void WorldClocks::BtnEditClock_OnClick(QObject* clock)
{
    if (auto* c = qobject_cast<WorldClock*>(clock)) ShowAddEditClockDialog(c);
}

void WorldClocks::BtnDeleteClock_OnClick(QObject* clock)
{
    auto* c = qobject_cast<WorldClock*>(clock);
    if (c && _viewModel) _viewModel->DeleteClock(c);
}

QQuickItem* WorldClocks::dialogHost()
{
    auto* host = findChild<QQuickItem*>(QStringLiteral("ClockDialogHost"));
    return host ? host : this;
}

QCoro::Task<> WorldClocks::ShowAddEditClockDialog(WorldClock* clock)
{
    // One dialog at a time: an earlier one is closed before its successor takes over _dialog.
    if (_dialog) _dialog->Hide();
    auto* dialog = Modals::AddEditClockContentDialog::Create(dialogHost(), clock);
    // A new clock (no owner yet) lives as long as its dialog.
    if (!dialog) {
        if (clock && !clock->parent()) delete clock;
        co_return;
    }
    // A clock from the list already has a parent and keeps it, so closing the dialog does not
    // destroy it.
    if (clock && !clock->parent()) clock->setParent(dialog);
    _dialog = dialog;
    connect(dialog, &Modals::AddEditClockContentDialog::SaveButtonClicked, this, [this](WorldClock* saved) {
        if (_viewModel) _viewModel->SaveClock(saved);
    });
    // The dialog can be destroyed during the wait, for example together with its host, and the
    // guard is then null. Nothing after the wait uses a member of this view. Deletion is deferred
    // because execution may resume inside a call made by the dialog itself.
    QPointer<Modals::AddEditClockContentDialog> guard(dialog);
    co_await dialog->ShowAsync();
    if (guard) guard->deleteLater();
}

} // namespace Velmora::Views::SubViews
