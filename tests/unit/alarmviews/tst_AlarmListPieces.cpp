// The alarm list converters, the repeat-schedule list and the file picker's filter rules.
#include "AlarmOps/Calendar.h"
#include "AlarmOps/Converters/AlarmListConverters.h"
#include "Platform/FileOpenPicker.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace CommonFiles::Converters;

// Checks the alarm list's helpers directly, without loading a view. Each converter is built on the
// spot and given a QVariant, and its result is compared with the table row that Qt Test passes
// from the matching _data slot. Input of the wrong kind must throw instead of giving a default.
// The picker tests run the real FileOpenPicker, once with a double that supplies the path and once
// with nothing to show a dialog, and QCoro::waitFor turns the asynchronous pick into a plain call.
class TestAlarmListPieces : public QObject {
    Q_OBJECT
private slots:
    void repeatScheduleChoices()
    {
        const QStringList expected{"Once", "Daily", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QStringList first = AlarmOps::Models::Lists::Calendar::GetAlarmRepeatSchedule();
        QCOMPARE(first, expected);
        first.clear();   // a new list each call
        QCOMPARE(AlarmOps::Models::Lists::Calendar::GetAlarmRepeatSchedule(), expected);
    }

    void stateConverters_data()
    {
        QTest::addColumn<bool>("isOn");
        QTest::addColumn<QString>("image");
        QTest::addColumn<double>("opacity");
        QTest::newRow("on") << true << "ms-appx:///Assets/Images/AlarmEnabled.png" << 1.0;
        QTest::newRow("off") << false << "ms-appx:///Assets/Images/AlarmDisabled.png" << 0.4;
    }
    void stateConverters()
    {
        QFETCH(bool, isOn);
        QFETCH(QString, image);
        QFETCH(double, opacity);
        QCOMPARE(AlarmStateToImage().Convert(isOn).toUrl(), QUrl(image));
        QCOMPARE(AlarmStateToOpacity().Convert(isOn).toDouble(), opacity);
    }

    void typeConverters_data()
    {
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("visible");
        QTest::newRow("regular") << QVariant(0) << "ms-appx:///Assets/Images/regularalarm.png" << true;
        QTest::newRow("snoozed") << QVariant(1) << "ms-appx:///Assets/Images/snoozedalarm.png" << false;
        // The type may arrive as the number 1 or as the text "Snoozed"; both must give the same
        // icon and the same hidden state.
        QTest::newRow("snoozed by name") << QVariant(QString("Snoozed")) << "ms-appx:///Assets/Images/snoozedalarm.png" << false;
    }
    void typeConverters()
    {
        QFETCH(QVariant, type);
        QFETCH(QString, icon);
        QFETCH(bool, visible);
        QCOMPARE(AlarmTypeToIcon().Convert(type).toUrl(), QUrl(icon));
        QCOMPARE(AlarmOps::Converters::AlarmTypeToVisibility().Convert(type).toBool(), visible);
    }

    void listLengthToVisibility_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("visible");
        QTest::newRow("empty list") << QVariant(QVariantList{}) << true;
        QTest::newRow("one alarm") << QVariant(QVariantList{QVariant(1)}) << false;
        // Only a list that holds items hides the element. A missing value, a text and a number all
        // count as an empty list, so "abc" gives true despite its three characters.
        QTest::newRow("no list") << QVariant() << true;
        QTest::newRow("a text") << QVariant(QString("abc")) << true;
        QTest::newRow("a number") << QVariant(3) << true;
    }
    void listLengthToVisibility()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, visible);
        QCOMPARE(AlarmListLengthToVisibility().Convert(value).toBool(), visible);
    }

    void wrongKindsFail()
    {
        // Nothing is coerced here: the text "true" is not taken as a bool, and an invalid QVariant
        // is not taken as false.
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, AlarmStateToImage().Convert(QString("true")));
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, AlarmStateToOpacity().Convert(QVariant()));
        // 0 and 1 are accepted as types, so this shows that the range is checked as well as the
        // kind. In the next check, true must not pass as type 1.
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, AlarmTypeToIcon().Convert(QVariant(7)));
        QVERIFY_THROWS_EXCEPTION(Platform::InvalidCastError, AlarmOps::Converters::AlarmTypeToVisibility().Convert(true));
        QVERIFY_THROWS_EXCEPTION(NotImplementedError, AlarmStateToOpacity().ConvertBack(1.0));
    }

    void pickerAcceptsOnlyExistingFilesOfItsTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::addColumn<bool>("accepted");
        // The create column decides whether the file is really written to disk, which separates a
        // wrong type (song.wav exists) from a missing file (gone.mp3 does not).
        QTest::newRow("mp3") << "song.mp3" << true << true;
        QTest::newRow("upper-case type") << "SONG.MP3" << true << true;
        QTest::newRow("other type") << "song.wav" << true << false;
        QTest::newRow("missing file") << "gone.mp3" << false << false;
        QTest::newRow("cancelled") << "" << false << false;
    }
    void pickerAcceptsOnlyExistingFilesOfItsTypes()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        // An empty name stands for a cancelled dialog and must stay an empty path;
        // dir.filePath("") would return the directory itself.
        const QString path = name.isEmpty() ? QString() : dir.filePath(name);
        if (create) {
            // The file is closed at the end of this block, so it is complete on disk before the
            // picker looks at it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // The double must stay in scope until the pick has finished, because it supplies the path
        // and records what the picker asked for.
        Platform::ScopedFileOpenPickerDouble picker(path);
        Platform::FileOpenPicker p;
        p.SuggestedStartLocation = Platform::PickerLocationId::MusicLibrary;
        p.FileTypeFilter << ".mp3";
        const QString chosen = QCoro::waitFor(p.PickSingleFileAsync());
        // A refused choice comes back as an empty string, not as an exception. SONG.MP3 passes the
        // ".mp3" filter, while song.wav gives the same empty answer as a cancelled dialog.
        QCOMPARE(chosen, accepted ? QFileInfo(path).absoluteFilePath() : QString());
        QCOMPARE(picker.Calls(), 1);
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::MusicLibrary);
        QCOMPARE(picker.LastFileTypes(), QStringList{".mp3"});
    }

    void pickerWithoutWindowAnswersNothing()
    {
        Platform::FileOpenPicker p;   // no owner, no double: no dialog can be shown
        QCOMPARE(QCoro::waitFor(p.PickSingleFileAsync()), QString());
        // With no types set, the filter falls back to all files. Once types are added, each letter
        // becomes a pair, so ".jpg" turns into *.[jJ][pP][gG].
        QCOMPARE(p.NameFilters(), QStringList{"All files (*)"});
        p.FileTypeFilter << ".jpg" << ".png";
        // Each type matches in any case (".JPG" is a picture too).
        QCOMPARE(p.NameFilters(), QStringList{"Files (*.[jJ][pP][gG] *.[pP][nN][gG])"});
    }
};

QTEST_MAIN(TestAlarmListPieces)
#include "tst_AlarmListPieces.moc"
