/*
 * Checks the fixed data and the small helpers behind the media lists: station and genre tables,
 * the rule for names, the in-memory stream and the file pickers. The table checks compare lookups
 * with literal values, so a deliberate change to a table has to be made here as well. The picker
 * checks work on real files in a temporary folder, with a double giving the answer a user would
 * give in the dialog. Asynchronous calls are run to their end with Await before their result is
 * compared.
 */
#include "Helpers/FilePickers.h"
#include "MediaTestUtil.h"
#include "Helpers/MemoryRandomAccessStream.h"
#include "Helpers/Utility.h"
#include "NetRadio/Genres.h"
#include "NetRadio/RadioManager.h"
#include "Platform/Errors.h"
#include "Platform/FileOpenPicker.h"
#include "TestSupport.h"

#include <QHostAddress>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using NetRadio::Genres;
using NetRadio::RadioManager;
using TestSupport::Await;

// Holds no members and no common set-up: each test builds its own data, so the tests do not depend
// on their order.
class TestMediaLists : public QObject {
    Q_OBJECT
private slots:
    // The built-in stations point at real stream servers: no reserved, placeholder or local host.
    void builtInStationAddressesAreReal()
    {
        // Gathers the addresses as a set, so that two stations sharing one would lower the count
        // checked at the end.
        QSet<QString> seen;
        for (const auto& s : RadioManager::GetAllBuiltInRadioStations()) {
            const QUrl url(s.StationUrl);
            QVERIFY2(url.isValid(), qPrintable(s.StationUrl));
            // QUrl accepts a bare word as a valid relative address, so the scheme and the host
            // have to be checked on their own.
            QVERIFY2(url.scheme() == "http" || url.scheme() == "https", qPrintable(s.StationUrl));
            const QString host = url.host().toLower();
            QVERIFY2(!host.isEmpty(), qPrintable(s.StationUrl));
            const QStringList labels = host.split('.');
            QVERIFY2(!labels.contains("example"), qPrintable(host));
            for (const char* tld : {"test", "invalid", "localhost", "local", "example"})
                QVERIFY2(labels.last() != QLatin1String(tld), qPrintable(host));
            QVERIFY2(host != "localhost", qPrintable(host));
            const QHostAddress ip(host);
            // The address is null when the host is a name, so the range checks apply to numeric
            // hosts only; names are not resolved and the test needs no network.
            if (!ip.isNull()) {
                QVERIFY2(!ip.isLoopback() && !ip.isLinkLocal() && !ip.isInSubnet(QHostAddress("10.0.0.0"), 8)
                             && !ip.isInSubnet(QHostAddress("172.16.0.0"), 12) && !ip.isInSubnet(QHostAddress("192.168.0.0"), 16), qPrintable(host));
                // These three blocks are reserved for use in documentation.
                QVERIFY2(!ip.isInSubnet(QHostAddress("192.0.2.0"), 24) && !ip.isInSubnet(QHostAddress("198.51.100.0"), 24)
                             && !ip.isInSubnet(QHostAddress("203.0.113.0"), 24),
                         qPrintable(host));
            }
            seen.insert(s.StationUrl);
        }
        QCOMPARE(seen.size(), 12);
    }

    void genres()
    {
        const QStringList list = RadioManager::GetGenresList();
        QCOMPARE(list.size(), 25);
        // Trance has built-in stations, as the grouping test shows, yet is left out of this list.
        // The two sources are not interchangeable.
        QVERIFY(!list.contains(Genres::Trance()));
        QCOMPARE(list.first(), QString("Alternative"));
        QCOMPARE(list[2], QString("Bollywood"));
        QCOMPARE(list[11], QString("K-Pop and J-Pop"));
        QCOMPARE(list[20], Genres::RnBnUrban());
        QCOMPARE(list.last(), QString("Talk"));
        QCOMPARE(Genres::Easy(), QString("Easy Listening"));
    }

    void builtInStationsByGenre()
    {
        const auto groups = RadioManager::GetBuiltInStationsGroupedByGenre();
        QStringList names;
        // Filled in step with the names, so one index serves both: ids[1] belongs to Trance and
        // ids[4] to Classical.
        QList<QList<int>> ids;
        for (const auto& g : groups) {
            names << g.GenreName;
            QList<int> i;
            for (const auto& s : g.Stations) i << s.StationId;
            ids << i;
        }
        // Easy Listening and Trance lead, and the other groups follow in alphabetical order.
        QCOMPARE(names, (QStringList{"Easy Listening", "Trance", "Alternative", "Blues", "Classical", "Electronic", "Jazz",
                                     "Latin", "Pop"}));
        QCOMPARE(ids[1], (QList<int>{102, 103}));
        QCOMPARE(ids[4], (QList<int>{106, 107, 108}));
    }

    void streamUrl()
    {
        QCOMPARE(RadioManager::GetStreamUrl("http://a.b:8000"), QString("http://a.b:8000/;stream.mp3"));
        // The suffix is appended as it is, without looking at the end of the address, so a
        // trailing slash gives two.
        QCOMPARE(RadioManager::GetStreamUrl("http://a.b:8000/"), QString("http://a.b:8000//;stream.mp3"));
    }

    void nameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "Morning" << true;
        // A full stop is refused only at either end of a name, as the rows further down show;
        // inside it is allowed.
        QTest::newRow("inner space and full stop") << "Vol. 2 mix" << true;
        QTest::newRow("null") << QString() << false;
        QTest::newRow("blank") << "  " << false;
        for (const char* c : {"\\", "/", ":", "*", "?", "\"", "<", ">", "|"})
            QTest::addRow("contains %s", c) << QString("a%1b").arg(c) << false;
        QTest::newRow("leading full stop") << ".a" << false;
        QTest::newRow("trailing full stop") << "a." << false;
        QTest::newRow("control character") << QString("a") + QChar(1) << false;
    }
    void nameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(Helpers::Utility::IsValidName(name), valid);
    }

    void memoryStream()
    {
        Helpers::MemoryRandomAccessStream s(QByteArray("hello world"));
        QCOMPARE(s.Size(), quint64(11));
        QVERIFY(s.CanRead() && s.CanWrite());
        QCOMPARE(Await(s.ReadAsync(5)), QByteArray("hello"));
        QCOMPARE(Await(s.ReadAsync(5)), QByteArray("hello"));   // every read starts at the beginning
        QCOMPARE(s.Position(), quint64(5));
        s.Seek(6);
        QCOMPARE(s.GetInputStreamAt(6)->readAll(), QByteArray("world"));
        // The write goes to the start in spite of the Seek(6) above, and replaces one byte without
        // cutting off the rest: "hello world" becomes "Jello world".
        QCOMPARE(Await(s.WriteAsync("J")), qint64(1));
        QCOMPARE(Await(s.ReadAsync(100)), QByteArray("Jello world"));
        s.SetSize(4);
        QCOMPARE(Await(s.ReadAsync(100)), QByteArray("Jell"));
        QVERIFY(Await(s.FlushAsync()));
        QVERIFY_THROWS_EXCEPTION(Platform::NotSupportedError, s.CloneStream());
        s.Dispose();
        // Dispose is final: even asking for the size throws afterwards.
        QVERIFY_THROWS_EXCEPTION(Platform::PlatformError, s.Size());

        auto readOnly = std::make_unique<QBuffer>();
        // The data must be set before opening, because QBuffer ignores setData while it is open.
        // The stream then takes ownership of the buffer and follows its open mode, so output is
        // refused and input still works.
        readOnly->setData("abc");
        readOnly->open(QIODevice::ReadOnly);
        Helpers::MemoryRandomAccessStream r(std::move(readOnly));
        QVERIFY_THROWS_EXCEPTION(Platform::NotSupportedError, r.GetOutputStreamAt(0));
        QCOMPARE(r.GetInputStreamAt(1)->readAll(), QByteArray("bc"));
    }

    void pickerTypesMatchAnyCase()
    {
        QTemporaryDir dir;
        for (const char* n : {"a.MP3", "b.Mp3", "c.txt"}) QVERIFY(MediaTest::WriteFile(dir.filePath(n)));
        Platform::FileOpenPicker picker;
        picker.FileTypeFilter = {".mp3", ".m4a"};
        // Each letter becomes a bracket pair while digits stay as they are, which makes the
        // pattern match any case even where file names are case-sensitive.
        QCOMPARE(picker.NameFilters(), QStringList{"Files (*.[mM][pP]3 *.[mM]4[aA])"});
        QVERIFY(picker.Accepts(dir.filePath("a.MP3")));
        QVERIFY(picker.Accepts(dir.filePath("b.Mp3")));
        QVERIFY(!picker.Accepts(dir.filePath("c.txt")));
        Platform::ScopedFileOpenPickerDouble answer;
        // Of the four answers, c.txt is dropped for its type and gone.mp3 because no such file
        // exists; the remaining two keep their order.
        answer.SetAnswers({dir.filePath("a.MP3"), dir.filePath("c.txt"), dir.filePath("b.Mp3"), dir.filePath("gone.mp3")});
        QCOMPARE(Await(picker.PickMultipleFilesAsync()), (QStringList{dir.filePath("a.MP3"), dir.filePath("b.Mp3")}));
    }

    void imagePickers()
    {
        QTemporaryDir dir;
        for (const char* n : {"p.JPG", "q.png"}) QVERIFY(MediaTest::WriteFile(dir.filePath(n)));
        Platform::ScopedFileOpenPickerDouble answer(dir.filePath("p.JPG"));
        const auto one = Await(Helpers::FilePickers::PickSingleImageFile());
        QVERIFY(one);
        QCOMPARE(one->Path, dir.filePath("p.JPG"));
        QCOMPARE(answer.LastLocation(), Platform::PickerLocationId::PicturesLibrary);
        QCOMPARE(answer.LastViewMode(), Platform::PickerViewMode::Thumbnail);
        QCOMPARE(answer.LastFileTypes(), (QStringList{".jpg", ".jpeg", ".png", ".gif"}));
        answer.SetAnswers({dir.filePath("p.JPG"), dir.filePath("q.png")});
        QCOMPARE(Await(Helpers::FilePickers::PickMultipleImageFiles()).size(), 2);
        // An empty answer plays a cancelled dialog: the single picker gives null, the multiple one
        // an empty list.
        answer.SetAnswer(QString());
        answer.SetAnswers({});
        QVERIFY(!Await(Helpers::FilePickers::PickSingleImageFile()));
        QVERIFY(Await(Helpers::FilePickers::PickMultipleImageFiles()).isEmpty());
    }

    void savePicker()
    {
        QTemporaryDir dir;
        QString answer = dir.filePath("mix");
        Platform::FileSavePicker::SetDoubleForTesting([&](const Platform::FileSavePicker& p) {
            // QCOMPARE leaves the enclosing function with a plain return when it fails, which does
            // not fit a lambda returning a string. The inner lambda, which returns nothing, gives
            // it a place to do so.
            [&] {
                QCOMPARE(p.SuggestedFileName, QString("Mix"));
                QCOMPARE(p.NameFilters(), QStringList{"Playlist (*.[pP][lL][sS][tT])"});
            }();
            return answer;
        });
        auto chosen = Await(Helpers::FilePickers::SaveSingleFileAsync("Mix", Platform::PickerLocationId::MusicLibrary, ".plst",
                                                                      "Playlist", {".plst"}));
        QCOMPARE(chosen->Path, dir.filePath("mix.plst"));
        // The double holds `answer` by reference, so assigning here changes the next reply. An
        // extension already present in another case is kept, not doubled to mix.PLST.plst.
        answer = dir.filePath("mix.PLST");
        chosen = Await(Helpers::FilePickers::SaveSingleFileAsync("Mix", Platform::PickerLocationId::MusicLibrary, ".plst",
                                                                 "Playlist", {".plst"}));
        QCOMPARE(chosen->Path, dir.filePath("mix.PLST"));
        answer.clear();
        QVERIFY(!Await(Helpers::FilePickers::SaveSingleFileAsync("Mix", Platform::PickerLocationId::MusicLibrary, ".plst",
                                                                  "Playlist", {".plst"})));
        Platform::FileSavePicker::SetDoubleForTesting({});
    }
};

// No GUI application is created, so these tests run without a display.
QTEST_GUILESS_MAIN(TestMediaLists)
#include "tst_MediaLists.moc"
