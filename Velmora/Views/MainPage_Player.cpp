// The main page's media player element "Player".
#include "Velmora/Views/MainPage.h"

#include "Velmora/Views/SubViews/MediaPlayer.h"

using Velmora::Views::SubViews::MediaPlayer;

MediaPlayer* MainPage::Player() const { return qobject_cast<MediaPlayer*>(Element(QStringLiteral("Player"))); }

QCoro::Task<> MainPage::InitializePlayer()
{
    if (MediaPlayer* player = Player()) co_await player->InitializePlayer();
}

QCoro::Task<> MainPage::PlayerStartSleepMode()
{
    if (MediaPlayer* player = Player()) co_await player->StartSleepMode();
}

QCoro::Task<> MainPage::PlayerExitSleepMode()
{
    if (MediaPlayer* player = Player()) co_await player->ExitSleepMode();
}

void MainPage::ShowPlayerCommandBar()
{
    if (MediaPlayer* player = Player()) player->ShowCommandBar();
}
