#pragma once
// Set-up shared by the player tests: fresh data, default preferences, playlists of our own and a
// player on a scripted media element.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/MusicOps.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/RadioOps.h"
#include "FakeMediaElement.h"
#include "Helpers/Playlist.h"
#include "Platform/AppData.h"
#include "TestSupport.h"
#include "Velmora/Views/SubViews/MediaPlayer.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace PlayerTest {

using Velmora::Views::SubViews::MediaPlayer;

struct Fixture {
    TestSupport::TempDataDir data;
    TestSupport::FakeMediaElement element;
    std::unique_ptr<MediaPlayer> player;

    Fixture()
    {
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::IsInSleepMode = false;
    }
    ~Fixture()
    {
        player.reset();
        G::IsInSleepMode = false;
    }

    // A radio playlist of custom stations with these addresses (named "S1", "S2" ...): its id.
    QString AddRadioPlaylist(const QString& name, const QStringList& urls)
    {
        AlarmOps::RadioOps::CreatePlaylist(name);
        for (const auto& p : AlarmOps::RadioOps::GetAllPlaylists()) {
            if (p.PlaylistName != name) continue;
            QList<NetRadio::RadioStation> stations;
            for (int i = 0; i < urls.size(); ++i) {
                NetRadio::RadioStation s;
                s.StationName = QStringLiteral("S%1").arg(i + 1);
                s.StationType = NetRadio::StationType::Custom;
                s.StationUrl = urls[i];
                s.Genre = QStringLiteral("Test");
                stations << s;
            }
            AlarmOps::RadioOps::SaveStationsToPlaylist(p, stations);
            return p.PlaylistId;
        }
        return {};
    }

    // A music playlist of files made here (their bytes need not be audio for the scripted element).
    QStringList AddMusicPlaylist(const QString& name, const QStringList& fileNames)
    {
        QDir().mkpath(data.Path() + "/music");
        QList<Helpers::StorageFile> files;
        QStringList paths;
        for (const auto& f : fileNames) {
            const QString path = data.Path() + "/music/" + f;
            if (!QFile::exists(path)) {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray("not really audio\n").repeated(64));
            }
            files << Helpers::StorageFile{path};
            paths << path;
        }
        // Written here, as a saved playlist file is, so that the player reads it from disk.
        auto playlist = std::make_shared<Helpers::CustomPlaylist>();
        playlist->PlaylistName = name;
        playlist->Tracks = QList<Helpers::TrackRef>();
        for (const auto& file : files) {
            Helpers::TrackRef t = Helpers::Playlist::MapStorageFileToTrack(file);
            t->ParentPlaylistName = name;
            playlist->Tracks->append(t);
        }
        QFile out(Platform::AppData::LocalFolder() + "/" + Helpers::Playlist::GetPlaylistFileName(name));
        out.open(QIODevice::WriteOnly);
        out.write(Helpers::Playlist::SerializePlaylistToJson(playlist));
        return paths;
    }

    // A player on the real media element.
    MediaPlayer& StartReal()
    {
        player = std::make_unique<MediaPlayer>();
        TestSupport::Await(player->InitializePlayer());
        return *player;
    }

    MediaPlayer& Start()
    {
        player = std::make_unique<MediaPlayer>();
        player->SetMediaElementForTesting(&element);
        TestSupport::Await(player->InitializePlayer());
        return *player;
    }

    std::optional<NetRadio::RadioPlaylist> RadioPlaylist(const QString& id) const
    {
        for (const auto& p : player->RadioPlaylists())
            if (p.PlaylistId == id) return p;
        return std::nullopt;
    }
    Helpers::CustomPlaylistRef MusicPlaylist(const QString& name) const
    {
        for (const auto& p : player->MusicPlaylists())
            if (p && p->PlaylistName == name) return p;
        return nullptr;
    }
    // The station of a playlist at a position of its station list.
    NetRadio::RadioStationRef Station(const QString& playlistId, int index) const
    {
        return RadioPlaylist(playlistId)->RadioStations->at(index);
    }
    Helpers::TrackRef Track(const QString& playlistName, int index) const
    {
        return MusicPlaylist(playlistName)->Tracks->at(index);
    }
};

} // namespace PlayerTest
