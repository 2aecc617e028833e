// The home-location step of the start: asked for while no home location is set.
#include "Velmora/Views/MainPage.h"

#include "AlarmOps/Ops/HomeLocationOps.h"
#include "Platform/Log.h"
#include "Velmora/Views/SubViews/Modals/SetHomeLocationContentDialog.h"

#include <QPointer>

using Velmora::Views::SubViews::Modals::SetHomeLocationContentDialog;

QCoro::Task<> MainPage::ShowSetHomeLocationDialog()
{
    auto* dialog = SetHomeLocationContentDialog::Create(this);
    if (!dialog) co_return;
    connect(dialog, &SetHomeLocationContentDialog::SaveButtonClicked, this,
            [this](const AlarmOps::Models::HomeLocation& location) {
                Platform::Log::Guard(Platform::Log::Shell(), "Saving the home location",
                                     [&location] { AlarmOps::Ops::HomeLocationOps::SaveHomeLocation(location); });
                reloadWeather(true);
            });
    QPointer<SetHomeLocationContentDialog> guard(dialog);
    co_await dialog->ShowAsync();
    if (guard) guard->deleteLater();
}
