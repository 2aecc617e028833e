// The main page's media player element "Player".
#include "Velmora/Views/MainPage.h"

#include "Velmora/Views/SubViews/MediaPlayer.h"

using Velmora::Views::SubViews::MediaPlayer;

MediaPlayer* MainPage::Player() const { return qobject_cast<MediaPlayer*>(Element(QStringLiteral("Player"))); }

// The player reads its playlist files on the thread pool; the page's start goes on meanwhile
// (nothing plays at start-up), so the themes and the rating prompt are not held up by the disk.
QCoro::Task<> MainPage::InitializePlayer()
{
    MediaPlayer* player = Player();
    if (!player) co_return;
    player->StartInitializing();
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
