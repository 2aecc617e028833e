/*
 * Loads the MediaPlayer view from its QML into a test world and plays it through a scripted media
 * element. A test sets `world` itself before calling load(); the later steps go through the `view`
 * that load() fills in. addRadioPlaylist() works on stored data alone, so it can run before a view
 * exists.
 */
#pragma once
// The player view in a test window on a scripted media element, with stored radio playlists.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "AlarmOps/RadioOps.h"
#include "FakeMediaElement.h"
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include <QUrl>
#include <memory>

namespace PlayerViewTest {

using Velmora::Views::SubViews::MediaPlayer;

struct ViewFixture {
    std::unique_ptr<AlarmViewsTest::World> world;
    std::unique_ptr<TestSupport::FakeMediaElement> element;
    MediaPlayer* view = nullptr;

    // A failing QVERIFY leaves only this function, so the calling test runs on.
    void load()
    {
        view = world->load<MediaPlayer>("qrc:/Velmora/Views/SubViews/MediaPlayer.qml");
        QVERIFY(view);
        element = std::make_unique<TestSupport::FakeMediaElement>();
        // The scripted element goes in before InitializePlayer, so the set-up already runs on it.
        // The fixture keeps ownership.
        view->SetMediaElementForTesting(element.get());
        TestSupport::Await(view->InitializePlayer());
    }
    void idle() { QTRY_VERIFY(view->IsIdle()); }
    // A stored radio playlist of custom stations named after the addresses' last parts: its id.
    static QString addRadioPlaylist(const QString& name, const QStringList& urls, const QString& genre = "Jazz")
    {
        AlarmOps::RadioOps::CreatePlaylist(name);
        for (const auto& p : AlarmOps::RadioOps::GetAllPlaylists()) {
            if (p.PlaylistName != name) continue;
            QList<NetRadio::RadioStation> stations;
            for (const QString& url : urls) {
                NetRadio::RadioStation s;
                s.StationName = QUrl(url).path().mid(1);
                s.StationType = NetRadio::StationType::Custom;
                s.StationUrl = url;
                s.Genre = genre;
                stations << s;
            }
            AlarmOps::RadioOps::SaveStationsToPlaylist(p, stations);
            return p.PlaylistId;
        }
        // Empty when no stored playlist has the name.
        return {};
    }
    void selectRadio(const QString& name)
    {
        view->CmbRadioPlaylists_SelectionChanged(int(view->RadioPlaylistNames().indexOf(name)));
        QCOMPARE(view->SelectedRadioPlaylist()->PlaylistName, name);
    }
};

} // namespace PlayerViewTest
