/*
 * Checks RadioOps playlists and stations by calling its functions and reading the results back
 * from the settings store. Tests that touch storage create a TempDataDir before their first
 * RadioOps call, and the counts they expect assume a store that starts with the built-in playlist
 * alone. Two orders run through the tests: StationIds holds the stored order, which next and
 * previous follow, while RadioStations holds the resolved records sorted by genre for display. The
 * helpers at the top make stations and reread playlists by name, because a RadioPlaylist in hand
 * is a snapshot that has to be fetched again after a change.
 */
#include "AlarmOps/Models/C.h"
#include "AlarmOps/RadioOps.h"
#include "NetRadio/RadioManager.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "TestSupport.h"

#include <QtTest>

using AlarmOps::RadioOps;
using NetRadio::RadioPlaylist;
using NetRadio::RadioStation;
using NetRadio::RadioStationRef;
using NetRadio::StationType;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
// Keeps the order of the given list, so comparing the result also checks sorting. Every reference
// is dereferenced, so none may be null.
QList<qint32> ids(const QList<RadioStationRef>& stations)
{
    QList<qint32> out;
    for (const auto& s : stations) out << s->StationId;
    return out;
}

// The one stored playlist named name.
RadioPlaylist stored(const QString& name)
{
    // Reads all playlists afresh and returns the first match, so a test must not give two
    // playlists the same name. qFatal aborts the run, which is why no return follows it.
    for (const RadioPlaylist& p : RadioOps::GetAllPlaylists())
        if (p.PlaylistName == name) return p;
    qFatal("no playlist %s", qPrintable(name));
}

// The new playlist is found again by its name, which gives the test the id it was stored under.
RadioPlaylist created(const QString& name)
{
    RadioOps::CreatePlaylist(name);
    return stored(name);
}

// The lookup result is dereferenced unchecked, so id must be one of the built-in stations, 101 to
// 112.
RadioStation builtIn(qint32 id) { return *NetRadio::RadioManager::GetBuiltInRadioStation(id); }

// StationId is left unset; saving the station assigns one. The genre matters because it decides
// the place in RadioStations.
RadioStation custom(const QString& name, const QString& genre = "Jazz")
{
    RadioStation s;
    s.StationName = name;
    s.StationType = StationType::Custom;
    s.StationUrl = "http://127.0.0.1:1/" + name;
    s.Genre = genre;
    return s;
}

// Returns the raw text of the station list, bypassing the parsing in RadioOps. A playlist without
// the member gives a null string. QString equality treats null and empty alike, so only isNull()
// can tell a missing member from an empty list.
QString storedStationsText(const RadioPlaylist& p)
{
    const auto c = LocalSettings::Current().At(RadioOps::GetPlaylistStorageKey(p.PlaylistId)).GetComposite();
    const auto v = c.Lookup(AlarmOps::Models::C::RadioPlaylistStationsKey);
    return v ? v->ToString() : QString();
}
} // namespace

// Qt Test runs the private slots as tests. A slot with the suffix _data supplies the rows for the
// slot of the same name without it, so the two must be renamed together.
class TestRadioPlaylists : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests and fixes the default locale, so results don't depend on the
    // machine's regional settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void freshInstallHasTheBuiltInPlaylistInGenreOrder()
    {
        TestSupport::TempDataDir dir;
        const auto all = RadioOps::GetAllPlaylists();
        QCOMPARE(all.size(), 1);
        const RadioPlaylist& p = all.first();
        QCOMPARE(p.PlaylistId, QString("2"));
        QCOMPARE(p.PlaylistName, QString("All Stations (Built-In)"));
        QCOMPARE(*p.StationIds, (QList<qint32>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}));
        // The same twelve stations as above, now by genre: 104 (Alternative) and 105 (Blues) come
        // before 101 (Easy Listening).
        QCOMPARE(ids(*p.RadioStations), (QList<qint32>{104, 105, 106, 107, 108, 101, 109, 110, 111, 112, 102, 103}));
        for (const auto& s : *p.RadioStations) QCOMPARE(s->ParentPlaylistId, QString("2"));
        QVERIFY(RadioOps::IsBuiltInPlaylist(p));
        // Id "1" also resolves to the All Stations playlist, although the listed one carries id
        // "2".
        QCOMPARE(RadioOps::GetPlaylist("1")->PlaylistName, QString("All Stations (Built-In)"));
        QCOMPARE(RadioOps::GetTopStationsPlaylist().PlaylistName, QString("Top Stations (Built-In)"));
        QVERIFY(!RadioOps::GetPlaylist("12345"));
    }

    void nextAndPreviousFollowTheStoredOrder_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("previous");
        QTest::newRow("last wraps to first") << 112 << 101 << 111;
        QTest::newRow("first wraps to last") << 101 << 102 << 112;
        // In stored order 104 stands between 103 and 105. In displayed order it comes first, so
        // its previous would wrap to 102; the expected 103 tells the two orders apart.
        QTest::newRow("stored, not displayed, order") << 104 << 105 << 103;
        // An unknown current station is no error: next gives the first entry and previous gives
        // the last.
        QTest::newRow("not in the playlist") << 5555 << 101 << 112;
    }
    void nextAndPreviousFollowTheStoredOrder()
    {
        QFETCH(int, current);
        QFETCH(int, next);
        QFETCH(int, previous);
        TestSupport::TempDataDir dir;
        const RadioPlaylist p = RadioOps::GetAllStationsPlaylist();
        const auto n = RadioOps::GetNextPlaylistRadioStation(p, current);
        const auto b = RadioOps::GetPreviousPlaylistRadioStation(p, current);
        QCOMPARE(n->StationId, next);
        QCOMPARE(b->StationId, previous);
        QCOMPARE(n->ParentPlaylistId, QString("2"));
    }

    void addAndRemoveKeepUnionOrder()
    {
        TestSupport::TempDataDir dir;
        RadioPlaylist p = created("Morning");
        QVERIFY(!RadioOps::IsBuiltInPlaylist(p));
        QVERIFY(storedStationsText(p).isNull());   // no member until stations are added
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {builtIn(105), builtIn(101)}));
        QCOMPARE(storedStationsText(p), QString("105,101,"));
        // Added stations go in front and stored ones follow without repeats: {101, 110} joined
        // with the stored 105,101 gives 101,110,105. p still dates from before the first save, so
        // the call must work from the stored list.
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {builtIn(101), builtIn(110)}));
        QCOMPARE(*stored("Morning").StationIds, (QList<qint32>{101, 110, 105}));
        QVERIFY(RadioOps::DeleteStationsFromPlaylist(p, {builtIn(110)}));
        QCOMPARE(*stored("Morning").StationIds, (QList<qint32>{101, 105}));
        QVERIFY(RadioOps::DeleteStationsFromPlaylist(p, {builtIn(101), builtIn(105)}));
        QCOMPARE(storedStationsText(p), QString(""));
        // An emptied playlist must still read back with both lists present, since they are
        // dereferenced here.
        QVERIFY(stored("Morning").StationIds->isEmpty());
        QVERIFY(stored("Morning").RadioStations->isEmpty());
    }

    void customStationsAreStoredAndRemovedWithThePlaylistEntry()
    {
        TestSupport::TempDataDir dir;
        RadioPlaylist p = created("Mine");
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {custom("Alpha", "Talk"), builtIn(104)}));
        p = stored("Mine");
        QCOMPARE(p.RadioStations->size(), 2);
        const RadioStation alpha = *p.RadioStations->at(1);   // Talk after Alternative
        QCOMPARE(alpha.StationName, QString("Alpha"));
        // Custom ids lie in a range well above the built-in 101 to 112, so the two kinds can't
        // collide.
        QVERIFY(alpha.StationId >= 5000 && alpha.StationId <= 24999);
        QCOMPARE(alpha.ParentPlaylistId, p.PlaylistId);
        // An edited custom station moves to the front of the stored order, no new record.
        RadioStation edited = alpha;
        edited.StationName = "Alpha 2";
        // The copy keeps alpha's StationId, which makes this save overwrite the record instead of
        // adding a second one.
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {edited}));
        QCOMPARE(*stored("Mine").StationIds, (QList<qint32>{alpha.StationId, 104}));
        QCOMPARE(RadioOps::GetCustomStation(alpha.StationId)->StationName, QString("Alpha 2"));

        // alpha still carries the old name while the record says "Alpha 2", so the removal can't
        // depend on the name.
        QVERIFY(RadioOps::DeleteStationsFromPlaylist(p, {alpha}));
        QVERIFY(!RadioOps::StationExists(QString::number(alpha.StationId)));

        // Deleting the playlist keeps its custom stations.
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {custom("Beta")}));
        // The id was assigned during the save, so it is read back; new stations go in front, hence
        // first().
        const qint32 beta = stored("Mine").StationIds->first();
        QVERIFY(RadioOps::DeletePlaylist(p.PlaylistId));
        // The second call finds nothing to delete and reports that with false.
        QVERIFY(!RadioOps::DeletePlaylist(p.PlaylistId));
        QVERIFY(RadioOps::StationExists(QString::number(beta)));
        QCOMPARE(RadioOps::GetAllPlaylists().size(), 1);
    }

    void removingFromAnEmptyPlaylistChangesNothing()
    {
        TestSupport::TempDataDir dir;
        const RadioStation s = RadioOps::SaveCustomStationComposite(custom("Kept"));
        const RadioPlaylist p = created("Empty");
        // The station has a record but isn't listed here. The call must return false and leave
        // that record alone.
        QVERIFY(!RadioOps::DeleteStationsFromPlaylist(p, {s}));
        QVERIFY(RadioOps::StationExists(QString::number(s.StationId)));
        RadioPlaylist unknown;
        unknown.PlaylistId = "424242";
        QVERIFY(!RadioOps::SaveStationsToPlaylist(unknown, {builtIn(101)}));
        QVERIFY(!RadioOps::EditPlaylist("424242", "x"));
    }

    void renameAndNameTest()
    {
        TestSupport::TempDataDir dir;
        const RadioPlaylist p = created("Evening");
        QVERIFY(RadioOps::EditPlaylist(p.PlaylistId, "Night"));
        QCOMPARE(RadioOps::GetPlaylist(p.PlaylistId)->PlaylistName, QString("Night"));
        QVERIFY(RadioOps::PlaylistNameExists("Night"));
        // Names are compared with case, for user playlists and built-in ones alike.
        QVERIFY(!RadioOps::PlaylistNameExists("night"));
        QVERIFY(RadioOps::PlaylistNameExists("All Stations (Built-In)"));
        QVERIFY(!RadioOps::PlaylistNameExists("all stations (built-in)"));
    }

    void isLastStationFindsTheVeryRecord()
    {
        TestSupport::TempDataDir dir;
        const RadioPlaylist p = RadioOps::GetAllStationsPlaylist();
        // Last means last in displayed order, here 103, not the stored last 112.
        const RadioStationRef last = p.RadioStations->last();
        QVERIFY(RadioOps::IsLastStationInPlaylist(p, last));
        QVERIFY(!RadioOps::IsLastStationInPlaylist(p, p.RadioStations->first()));
        // A fresh record of the same station is another object.
        QVERIFY(!RadioOps::IsLastStationInPlaylist(p, RadioOps::GetRadioStation(p, last->StationId)));
        QVERIFY(!RadioOps::IsLastStationInPlaylist(p, nullptr));
    }

    void nextPassesOverStationsThatAreGone()
    {
        TestSupport::TempDataDir dir;
        RadioPlaylist p = created("Gone");
        const RadioStation a = RadioOps::SaveCustomStationComposite(custom("A"));
        const RadioStation b = RadioOps::SaveCustomStationComposite(custom("B"));
        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {builtIn(101), a, b}));
        p = stored("Gone");
        // The record of A is deleted while the playlist still lists it.
        QVERIFY(RadioOps::DeleteCustomStation(*RadioOps::GetCustomStation(p.StationIds->at(1))));
        p = stored("Gone");
        QCOMPARE(p.RadioStations->size(), 2);
        QCOMPARE(RadioOps::GetNextPlaylistRadioStation(p, 101)->StationName, QString("B"));
        // StationIds still has three entries, so index 2 is B. Going back from it skips A and
        // lands on 101.
        QCOMPARE(RadioOps::GetPreviousPlaylistRadioStation(p, p.StationIds->at(2))->StationId, 101);
        // A playlist none of whose stations resolves gives none.
        RadioPlaylist dead;
        dead.PlaylistId = "9";
        dead.StationIds = QList<qint32>{300, 6001};
        // The search has to stop once every id has failed to resolve, instead of wrapping round
        // for ever.
        QVERIFY(!RadioOps::GetNextPlaylistRadioStation(dead, 300));
    }

    void unnamedRecordsReadBack()
    {
        TestSupport::TempDataDir dir;
        RadioStation s = custom("x");
        // A null name must not make the record unreadable; the URL compared below shows that the
        // other fields survive.
        s.StationName = QString();
        s = RadioOps::SaveCustomStationComposite(s);
        const auto back = RadioOps::GetCustomStation(s.StationId);
        QVERIFY(back);
        QVERIFY(back->StationName.isEmpty());
        QCOMPARE(back->StationUrl, s.StationUrl);
        RadioOps::CreatePlaylist(QString());
        QCOMPARE(RadioOps::GetAllPlaylists().size(), 2);
    }

    void oneDamagedRecordHidesOnlyItself_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("playlist stored as plain text") << "text";
        QTest::newRow("station of an unknown type") << "station";
    }
    void oneDamagedRecordHidesOnlyItself()
    {
        QFETCH(QString, what);
        TestSupport::TempDataDir dir;
        RadioPlaylist good = created("Good");
        const RadioStation kept = RadioOps::SaveCustomStationComposite(custom("Kept"));
        const RadioStation bad = RadioOps::SaveCustomStationComposite(custom("Bad"));
        QVERIFY(RadioOps::SaveStationsToPlaylist(good, {kept, bad}));
        // The damaged records are written straight to the settings, past RadioOps.
        auto& settings = LocalSettings::Current();
        if (what == "station") {
            auto c = settings.At(RadioOps::GetStationStorageKey(QString::number(bad.StationId))).GetComposite();
            c.Insert(AlarmOps::Models::C::RadioStationTypeKey, PropertyValue::FromString("Satellite"));
            settings.Insert(RadioOps::GetStationStorageKey(QString::number(bad.StationId)), PropertyValue::FromComposite(c));
            QCOMPARE(ids(*stored("Good").RadioStations), (QList<qint32>{kept.StationId}));
            const auto all = RadioOps::GetAllBuiltInAndCustomRadioStations(false);
            // The 12 built-in stations plus Kept; Bad is left out.
            QCOMPARE(all.size(), 13);
            return;
        }
        settings.Insert(RadioOps::GetPlaylistStorageKey("78"), PropertyValue::FromString("not a record"));
        const auto all = RadioOps::GetAllPlaylists();
        // The built-in playlist and Good; the plain text under key 78 is skipped.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.last().PlaylistName, QString("Good"));
        QCOMPARE(all.last().RadioStations->size(), 2);
    }

    // An entry of the station list that is not a number hides only itself: the playlist is listed
    // with its other stations, and adding to it or removing from it keeps them.
    void aBadStationEntryHidesOnlyItself_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::newRow("word between") << "105,abc,101,";
        QTest::newRow("word first") << "x1,105,101,";
        // 99999999999 exceeds the largest qint32, 2147483647, so it counts as unreadable like the
        // words do.
        QTest::newRow("number too large") << "105,99999999999,101,";
        QTest::newRow("blank piece") << "105, ,101,";
    }
    void aBadStationEntryHidesOnlyItself()
    {
        QFETCH(QString, storedText);
        TestSupport::TempDataDir dir;
        created("Good");
        CompositeValue c;
        c.Insert(AlarmOps::Models::C::RadioPlaylistIdKey, PropertyValue::FromString("77"));
        c.Insert(AlarmOps::Models::C::RadioPlaylistNameKey, PropertyValue::FromString("Mixed"));
        c.Insert(AlarmOps::Models::C::RadioPlaylistStationsKey, PropertyValue::FromString(storedText));
        LocalSettings::Current().Insert(RadioOps::GetPlaylistStorageKey("77"), PropertyValue::FromComposite(c));

        QCOMPARE(RadioOps::GetAllPlaylists().size(), 3);
        RadioPlaylist p = stored("Mixed");
        QCOMPARE(*p.StationIds, (QList<qint32>{105, 101}));
        QCOMPARE(ids(*p.RadioStations), (QList<qint32>{105, 101}));   // Blues before Easy Listening
        QVERIFY(RadioOps::PlaylistNameExists("Mixed"));

        QVERIFY(RadioOps::SaveStationsToPlaylist(p, {builtIn(110)}));
        // Saving rewrites the whole list from the ids that could be read, so the bad piece
        // disappears from the text: 110 in front, then 105,101.
        QCOMPARE(storedStationsText(stored("Mixed")), QString("110,105,101,"));
        QVERIFY(RadioOps::DeleteStationsFromPlaylist(stored("Mixed"), {builtIn(105)}));
        QCOMPARE(storedStationsText(stored("Mixed")), QString("110,101,"));
    }

    // A custom station listed by two playlists and removed from one stays in the other, with its
    // record; removed from the last one that lists it, its record goes.
    void aSharedCustomStationIsDeletedWithItsLastEntry()
    {
        TestSupport::TempDataDir dir;
        // Saving the record first gives it an id, so both playlists below refer to the same
        // station instead of each creating its own.
        const RadioStation shared = RadioOps::SaveCustomStationComposite(custom("Shared"));
        const RadioStation own = RadioOps::SaveCustomStationComposite(custom("Own"));
        QVERIFY(RadioOps::SaveStationsToPlaylist(created("Evening"), {shared, own}));
        QVERIFY(RadioOps::SaveStationsToPlaylist(created("Morning"), {shared, builtIn(101)}));
        const QString sharedId = QString::number(shared.StationId);

        QVERIFY(RadioOps::DeleteStationsFromPlaylist(stored("Evening"), {shared, own}));
        QVERIFY(stored("Evening").StationIds->isEmpty());
        QVERIFY(RadioOps::StationExists(sharedId));
        QCOMPARE(RadioOps::GetCustomStation(shared.StationId)->StationName, QString("Shared"));
        // Stored order is shared, 101; displayed order puts Easy Listening before Jazz.
        QCOMPARE(ids(*stored("Morning").RadioStations), (QList<qint32>{101, shared.StationId}));
        QVERIFY(!RadioOps::StationExists(QString::number(own.StationId)));   // listed nowhere else

        QVERIFY(RadioOps::DeleteStationsFromPlaylist(stored("Morning"), {shared}));
        QVERIFY(!RadioOps::StationExists(sharedId));
        QCOMPARE(*stored("Morning").StationIds, QList<qint32>{101});
    }

    void stationIdsText()
    {
        // Each id is appended to the given text with a comma after it, the last one included. That
        // trailing comma lets a later call continue the text directly: "1," plus 2 gives "1,2,".
        QCOMPARE(RadioOps::CreateStationIdsString({101, 5003, 7}, ""), QString("101,5003,7,"));
        QCOMPARE(RadioOps::CreateStationIdsString({}, "1,"), QString("1,"));
        QCOMPARE(RadioOps::CreateStationIdsString({2}, "1,"), QString("1,2,"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRadioPlaylists)
#include "tst_RadioPlaylists.moc"
