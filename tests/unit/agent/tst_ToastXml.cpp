/*
 * Checks the toast XML that ToastManager builds and what Agent::ToastContent reads back from it,
 * so that the writing and the reading side keep to one format. CreateToastTemplate turns title,
 * content, picture, snooze interval and sound into a document; some tests inspect its elements,
 * others pass its text on to Parse and compare the parsed fields. Two tests go further, one
 * through the toast schedule and one through files in the local folder, and these set up a fresh
 * data folder first.
 */
#include "Agent/ToastContent.h"
#include "Notifications/ToastManager.h"
#include "Platform/AppData.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using Notifications::SnoozeInterval;
using Notifications::ToastManager;

class TestToastXml : public QObject {
    Q_OBJECT
private slots:
    // An empty picture must leave out the image element altogether instead of writing one with an
    // empty src.
    void structureAndPicture_data()
    {
        QTest::addColumn<QString>("imageSrc");
        QTest::addColumn<int>("images");
        QTest::newRow("empty picture: no image element") << QString() << 0;
        QTest::newRow("picture: one inline image") << QStringLiteral("ms-appdata:///local/Alarms/7.png") << 1;
    }
    void structureAndPicture()
    {
        QFETCH(QString, imageSrc);
        QFETCH(int, images);
        const QDomDocument d = ToastManager::CreateToastTemplate("T", "C", imageSrc, SnoozeInterval::FiveMins, 1, QString());
        const QDomElement toast = d.documentElement();
        QCOMPARE(toast.tagName(), QStringLiteral("toast"));
        QCOMPARE(toast.attribute("launch"), QStringLiteral("args"));
        QCOMPARE(toast.attribute("scenario"), QStringLiteral("alarm"));
        const QDomElement binding = toast.firstChildElement("visual").firstChildElement("binding");
        QCOMPARE(binding.attribute("template"), QStringLiteral("ToastGeneric"));
        const QDomNodeList imgs = d.elementsByTagName("image");
        QCOMPARE(imgs.size(), images);
        // Without a picture the node list is empty, and item 0 would be a null node with nothing
        // to compare.
        if (images) {
            QCOMPARE(imgs.at(0).toElement().attribute("placement"), QStringLiteral("inline"));
            QCOMPARE(imgs.at(0).toElement().attribute("src"), imageSrc);
        }
        // The identifier of this input has to equal the hint-inputId of the snooze action below.
        // That link is how the interval chosen in the list reaches the snooze button.
        const QDomElement input = toast.firstChildElement("actions").firstChildElement("input");
        QCOMPARE(input.attribute("id"), QStringLiteral("snoozeTime"));
        QCOMPARE(input.attribute("type"), QStringLiteral("selection"));
        QStringList ids, contents;
        for (QDomElement s = input.firstChildElement("selection"); !s.isNull(); s = s.nextSiblingElement("selection")) {
            ids << s.attribute("id");
            contents << s.attribute("content");
        }
        // The identifiers are plain minutes, so "1 hour" stands under "60". The same numbers serve
        // as defaultInput, and the interval is read back from them as minutes.
        QCOMPARE(ids, (QStringList{"5", "10", "15", "30", "60"}));
        QCOMPARE(contents, (QStringList{"5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour"}));
        const QDomNodeList actions = d.elementsByTagName("action");
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0).toElement().attribute("arguments"), QStringLiteral("snooze"));
        QCOMPARE(actions.at(0).toElement().attribute("hint-inputId"), QStringLiteral("snoozeTime"));
        // With system activation Windows carries out snooze and dismiss itself, without starting
        // the app, and recognises them by exactly these arguments.
        QCOMPARE(actions.at(0).toElement().attribute("activationType"), QStringLiteral("system"));
        QCOMPARE(actions.at(1).toElement().attribute("arguments"), QStringLiteral("dismiss"));
        // An empty content leaves the label of a system button to Windows, which shows it in the
        // user's language.
        QCOMPARE(actions.at(1).toElement().attribute("content"), QString());
        const QDomElement audio = toast.firstChildElement("audio");
        QCOMPARE(audio.attribute("loop"), QStringLiteral("true"));
    }

    void escapedTextsReadBackAsTyped_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        // The title holds all five characters that XML reserves. Unescaped, the ampersand alone
        // would make the document unreadable, and <wake> would be taken for an element.
        QTest::newRow("markup") << "Tom & Jerry <wake> 'up' \"now\"" << "a<b && c>d";
        // Placeholders in user text are never filled: the template is filled in one pass.
        QTest::newRow("placeholders") << "Meet {1} at {3}" << "{0}{2}{4} and {1}";
        // If the title were put in first and the result scanned again, this text would turn into
        // the picture's address.
        QTest::newRow("picture placeholder") << "{2}" << "{2}";
        // Newline and tab have to survive as typed. That works in element text, whereas an XML
        // parser turns them into spaces inside an attribute.
        QTest::newRow("newline") << "line 1\nline 2" << "a\tb";
    }

    void escapedTextsReadBackAsTyped()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        // The ampersand in the file name tests escaping inside an attribute value, next to the
        // element texts.
        const QString image = QStringLiteral("ms-appdata:///local/Alarms/x&y.png");
        const QDomDocument d = ToastManager::CreateToastTemplate(title, content, image, SnoozeInterval::FiveMins, 1, QString());
        QVERIFY(!d.isNull());
        const QDomNodeList texts = d.elementsByTagName("text");
        QCOMPARE(texts.at(0).toElement().text(), title);
        QCOMPARE(texts.at(1).toElement().text(), content);
        QCOMPARE(d.elementsByTagName("image").size(), 1);
        QCOMPARE(d.elementsByTagName("image").at(0).toElement().attribute("src"), image);
        QCOMPARE(d.elementsByTagName("input").at(0).toElement().attribute("defaultInput"), QStringLiteral("5"));
        // What the agent shows is the same text.
        const Agent::ToastContent c = Agent::ToastContent::Parse(d.toString());
        QVERIFY(c.Valid);
        QCOMPARE(c.Title, title);
        QCOMPARE(c.Body, content);
    }

    // Sound 1 has the address without a number, and 2 to 10 append theirs. Values outside that
    // range, such as 0 and 11, fall back to sound 1.
    void soundUris_data()
    {
        QTest::addColumn<int>("soundId");
        QTest::addColumn<QString>("uri");
        QTest::newRow("0") << 0 << "ms-winsoundevent:Notification.Looping.Alarm";
        QTest::newRow("1") << 1 << "ms-winsoundevent:Notification.Looping.Alarm";
        QTest::newRow("2") << 2 << "ms-winsoundevent:Notification.Looping.Alarm2";
        QTest::newRow("7") << 7 << "ms-winsoundevent:Notification.Looping.Alarm7";
        QTest::newRow("10") << 10 << "ms-winsoundevent:Notification.Looping.Alarm10";
        QTest::newRow("11") << 11 << "ms-winsoundevent:Notification.Looping.Alarm";
    }
    void soundUris()
    {
        QFETCH(int, soundId);
        QFETCH(QString, uri);
        QCOMPARE(ToastManager::GetToastAudioSource(soundId), uri);
        const QDomDocument d = ToastManager::CreateToastTemplate("T", "C", "", SnoozeInterval::FiveMins, soundId, QString());
        QCOMPARE(d.documentElement().firstChildElement("audio").attribute("src"), uri);
    }

    // Identifier 7 would be a valid sound by itself, so the custom address has to replace it and
    // not merely fill in for a missing one.
    void customSoundWins()
    {
        const QString custom = QStringLiteral("ms-appdata:///local/alarms/song.mp3");
        const QDomDocument d = ToastManager::CreateToastTemplate("T", "C", "", SnoozeInterval::FiveMins, 7, custom);
        QCOMPARE(d.documentElement().firstChildElement("audio").attribute("src"), custom);
    }

    void snoozeChoice_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("minutes");
        QTest::newRow("five") << int(SnoozeInterval::FiveMins) << "5" << 5;
        QTest::newRow("ten") << int(SnoozeInterval::TenMins) << "10" << 10;
        QTest::newRow("fifteen") << int(SnoozeInterval::FifteenMins) << "15" << 15;
        QTest::newRow("thirty") << int(SnoozeInterval::ThirtyMins) << "30" << 30;
        QTest::newRow("hour") << int(SnoozeInterval::OneHour) << "60" << 60;
        // No interval has the value 9. The document then preselects five minutes, and the agent
        // reads the same five minutes from it.
        QTest::newRow("out of range") << 9 << "5" << 5;
    }
    void snoozeChoice()
    {
        QFETCH(int, interval);
        QFETCH(QString, choice);
        QFETCH(int, minutes);
        // The interval travels through the data table as an int; the cast back lets the value 9
        // arrive as an enum value without a name.
        const QDomDocument d = ToastManager::CreateToastTemplate("T", "C", "", SnoozeInterval(interval), 1, QString());
        QCOMPARE(d.documentElement().firstChildElement("actions").firstChildElement("input").attribute("defaultInput"), choice);
        // The agent sees nothing but the document, so the minutes have to come out of it: OneHour
        // is preselected as "60" and read as 60.
        QCOMPARE(Agent::ToastContent::Parse(d.toString()).SnoozeMinutes, minutes);
    }

    // A regular toast and its snoozed copy share identifier 12, so the deletion must not stop at
    // the first match. The toast of alarm 34 has to stay untouched.
    void withdrawingByIdRemovesRegularAndSnoozedToasts()
    {
        TestSupport::TempDataDir dir;
        // The real clock is used here; with deliveries ten and fifteen minutes ahead, no toast
        // falls due while the test runs.
        const QDateTime now = QDateTime::currentDateTime();
        ToastManager::CreateNewScheduledToastNotification("12", now.addSecs(600), "A", "", "", SnoozeInterval::FiveMins, 1, "");
        ToastManager::CreateNewScheduledToastNotification("12", now.addSecs(900), "A (snoozed)", "", "", SnoozeInterval::FiveMins, 1, "");
        ToastManager::CreateNewScheduledToastNotification("34", now.addSecs(600), "B", "", "", SnoozeInterval::FiveMins, 1, "");
        QVERIFY(ToastManager::ToastNotificationExists("12"));
        ToastManager::DeleteScheduledToastNotification("12");
        QVERIFY(!ToastManager::ToastNotificationExists("12"));
        const auto left = Platform::ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().Id(), QStringLiteral("34"));
        // Compared as text down to the second, because the current time carries milliseconds that
        // need not survive in the schedule.
        QCOMPARE(left.first().DeliveryTime().toString("HH:mm:ss"), now.addSecs(600).toString("HH:mm:ss"));
    }

    // Joins both halves of the sound path: an identifier becomes an address in ToastManager, and
    // the agent turns that address into a file. Identifier 11 already gets the address of sound 1,
    // so it ends at the same file.
    void systemSoundsMapToTheNumberedSounds_data()
    {
        QTest::addColumn<int>("soundId");
        QTest::addColumn<QString>("file");
        QTest::newRow("1") << 1 << "Sound 1";
        QTest::newRow("7") << 7 << "Sound 7";
        QTest::newRow("10") << 10 << "Sound 10";
        QTest::newRow("11 is the first") << 11 << "Sound 1";
    }
    void systemSoundsMapToTheNumberedSounds()
    {
        QFETCH(int, soundId);
        QFETCH(QString, file);
        const QString path = Agent::ToastContent::ResolveSound(ToastManager::GetToastAudioSource(soundId));
        // Only the base name is compared, so the folder and the file type of the sounds do not
        // matter here.
        QCOMPARE(QFileInfo(path).completeBaseName(), file);
        // A radio alarm's toast (no sound file of its own) and a missing file fall back to a system sound.
        QVERIFY(!Agent::ToastContent::ResolveSound("ms-appdata:///local/alarms/missing.mp3").isEmpty());
    }

    void agentPicksPictureAndSoundFiles()
    {
        TestSupport::TempDataDir dir;
        QDir().mkpath(Platform::AppData::LocalFolder() + "/Alarms");
        QFile pic(Platform::AppData::LocalFolder() + "/Alarms/5.png");
        QVERIFY(pic.open(QIODevice::WriteOnly));
        // These bytes are no real picture, and those of the song no real sound. Parse is only
        // asked for paths here, so it is enough that the files exist.
        pic.write("png");
        pic.close();
        QFile song(Platform::AppData::LocalFolder() + "/Alarms/song.wav");
        QVERIFY(song.open(QIODevice::WriteOnly));
        song.write("RIFF");
        song.close();
        // The folder on disk is "Alarms", while the sound address says "alarms". Both spellings
        // have to lead to the files, even on a file system that tells upper and lower case apart.
        const QDomDocument d = ToastManager::CreateToastTemplate("T", "C", "ms-appdata:///local/Alarms/5.png", SnoozeInterval::FiveMins, 1,
                                                                 "ms-appdata:///local/alarms/song.wav");
        const Agent::ToastContent c = Agent::ToastContent::Parse(d.toString());
        // Canonical paths have symbolic links resolved, so a temporary folder reached through a
        // link still compares equal.
        QCOMPARE(QFileInfo(c.ImagePath).canonicalFilePath(), QFileInfo(pic.fileName()).canonicalFilePath());
        QCOMPARE(QFileInfo(c.SoundPath).canonicalFilePath(), QFileInfo(song.fileName()).canonicalFilePath());
        // A picture file that does not exist, or a path outside the folder, gives the default picture.
        const QString fallback = QFileInfo(Platform::AppData::AssetsFolder() + "/Images/alarm.png").canonicalFilePath();
        // The canonical path of a missing file is empty. Without this check a missing default
        // picture could make the comparisons below pass as empty against empty.
        QVERIFY(!fallback.isEmpty());
        // The second address stays below the local folder only until its ".." is resolved. The
        // last source is empty, so its document has no image element at all, and the agent still
        // has to supply the default picture.
        for (const QString& src : {QStringLiteral("ms-appdata:///local/Alarms/6.png"), QStringLiteral("ms-appdata:///local/../settings.sqlite"), QString()}) {
            const QString path = Agent::ToastContent::Parse(ToastManager::CreateToastTemplate("T", "C", src, SnoozeInterval::FiveMins, 1, "").toString()).ImagePath;
            QCOMPARE(QFileInfo(path).canonicalFilePath(), fallback);
        }
    }
};

QTEST_GUILESS_MAIN(TestToastXml)
#include "tst_ToastXml.moc"
