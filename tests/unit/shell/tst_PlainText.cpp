// User text (alarm titles and messages, file names) is shown as plain text wherever it appears,
// and stays stored as typed; the all-alarms switch names the state it is in.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/SubViews/ManageAlarms.h"
#include "Velmora/Views/SubViews/ManageCalendar.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"
#include "Velmora/Views/SubViews/Modals/CalendarEventsContentDialog.h"

#include <QTemporaryDir>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::ManageAlarms;
using Velmora::Views::SubViews::ManageCalendar;
using Velmora::Views::SubViews::Modals::AddEditAlarm;
using Velmora::Views::SubViews::Modals::CalendarEventsContentDialog;

namespace {

// Puts markup into titles, a message and a file name and checks that the items showing it have the
// plain text format. itemsShowing collects items by exact text, and notPlain turns the result into
// a string, empty for success, that names the offending classes on failure. The tests use it on
// the alarm list, the day dialog, the ringing screen and the editor, where list entries are also
// built by hand from their delegate. The last test is about the switch's label and the setting
// behind it.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 30));
const QString kTitle = QStringLiteral("<b>Tom</b> & <a href=\"file:///etc/passwd\">Jerry</a>");
const QString kContent = QStringLiteral("<i>wake</i> <img src=\"x.png\">");
constexpr int kPlainText = 0;   // Text.PlainText

// Every item below root that shows exactly `text`, with its text format.
void itemsShowing(QQuickItem* root, const QString& text, QList<QQuickItem*>& out)
{
    // A null root adds nothing, so a missing item ends up as "none" in notPlain and not as a
    // crash.
    if (!root) return;
    for (QQuickItem* child : root->childItems()) {
        // Matches the raw text property, which keeps its tags whatever the format; how it is drawn
        // is decided by textFormat.
        if (child->property("text").toString() == text) out.append(child);
        itemsShowing(child, text, out);
    }
}

// Answers the items showing text that are not plain text ("" when all are; "none" when none shows it).
QString notPlain(QQuickItem* root, const QString& text)
{
    QList<QQuickItem*> items;
    itemsShowing(root, text, items);
    // Not an empty string, or a text that is shown nowhere would count as passed.
    if (items.isEmpty()) return QStringLiteral("none");
    QStringList bad;
    for (QQuickItem* item : items)
        if (item->property("textFormat").toInt() != kPlainText) bad << QString::fromLatin1(item->metaObject()->className());
    return bad.join(QStringLiteral(", "));
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private slots:
    void alarmsListShowsTitlesPlain()
    {
        World w(kNow);
        storeAlarm(kTitle, kNow.addSecs(3600));
        auto* view = w.load<ManageAlarms>("qrc:/Velmora/Views/SubViews/ManageAlarms.qml");
        QVERIFY(view);
        QTRY_COMPARE(get(view, "AlarmsListView", "count").toInt(), 1);
        QTRY_COMPARE(notPlain(view, kTitle), QString());
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().value(0).Title, kTitle);   // stored as typed
    }

    void dayDialogShowsTitlesPlain()
    {
        World w(kNow);
        storeAlarm(kTitle, QDateTime(QDate(2026, 3, 20), QTime(7, 0)), true, AlarmRecurrenceType::OneTime);
        auto* view = w.load<ManageCalendar>("qrc:/Velmora/Views/SubViews/ManageCalendar.qml");
        QVERIFY(view);
        // Invokes selectedDatesChanged by hand in place of a click on the day, with the date of
        // the alarm stored above; it comes before OpenDayDialog, which is given no date.
        QMetaObject::invokeMethod(view->CalendarViewItem(), "selectedDatesChanged", Q_ARG(int, 2026), Q_ARG(int, 3),
                                  Q_ARG(int, 20));
        CalendarEventsContentDialog* dialog = view->OpenDayDialog();
        QVERIFY(dialog);
        QTRY_COMPARE(notPlain(dialog, kTitle), QString());
    }

    void ringingScreenShowsTitleAndMessagePlain()
    {
        World w(kNow);
        Alarm a;
        a.AlarmId = QStringLiteral("1");
        a.IsOn = true;
        a.Title = kTitle;
        a.Content = kContent;
        a.TimeOfDay = kNow;
        a.SnoozeIntervalInMinutes = 5;
        a.SoundType = AlarmSoundType::BuiltIn;
        a.AlarmSoundFileName = AlarmClockOps::GetBuiltInAlarmMusicTrackNames().value(0);
        // Declared after w, so the popup is destroyed before the engine it was created with.
        std::unique_ptr<AlarmPopup> popup(AlarmPopup::Create(&w.engine, a));
        QVERIFY(popup);
        popup->setParentItem(w.window.contentItem());
        QCOMPARE(notPlain(popup.get(), kTitle), QString());
        QCOMPARE(notPlain(popup.get(), kContent), QString());
    }

    void editorShowsNamesPlain()
    {
        World w(kNow);
        QTemporaryDir dir;
        // As rich text the tags would vanish and the entity would turn into a bare ampersand, so
        // this name covers both.
        const QString song = dir.filePath("<b>song<b> &amp; co.mp3");
        QFile f(song);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("bytes");
        f.close();
        auto* e = AddEditAlarm::Create(w.host.get(), QString(), false, kNow);
        QVERIFY(e);
        QTRY_VERIFY(e->IsSetupDone());
        set(e, "RbCustom", "checked", true);
        Platform::ScopedFileOpenPickerDouble picker(song);
        QCoro::waitFor(e->ChooseSoundFileAsync());
        QCOMPARE(notPlain(e, "<b>song<b> &amp; co.mp3"), QString());
        // The entries of the sound and station lists are plain text too.
        for (const char* list : {"CmbBuiltInSoundsList", "CmbRadioStationsList", "CmbNotificationSoundsList"}) {
            auto* combo = qobject_cast<QQuickItem*>(find(e, list));
            QVERIFY(combo);
            QVERIFY2(combo->property("count").toInt() > 0, list);
            QQmlComponent* delegate = combo->property("delegate").value<QQmlComponent*>();
            QVERIFY(delegate);
            // Creation is split in two so that modelData and index, which a view would normally
            // supply, are set before completeCreate finishes the bindings; required properties
            // must have their values by then. The combo's own context lets the delegate resolve
            // the names it uses.
            QObject* row = delegate->beginCreate(qmlContext(combo));
            QVERIFY(row);
            row->setProperty("modelData", QStringLiteral("<b>x</b>"));
            row->setProperty("index", 0);
            delegate->completeCreate();
            auto* label = row->property("contentItem").value<QQuickItem*>();
            QVERIFY2(label && label->property("textFormat").toInt() == kPlainText, list);
            // An object from beginCreate belongs to the caller, and this row was never handed to
            // the list.
            delete row;
        }
        // An opened list shows its entries through that delegate.
        auto* sounds = qobject_cast<QQuickItem*>(find(e, "CmbBuiltInSoundsList"));
        QObject* popup = sounds->property("popup").value<QObject*>();
        QVERIFY(popup);
        // The rows built by hand check the delegate; opening the popup checks the entries the list
        // itself creates.
        QMetaObject::invokeMethod(popup, "open");
        const QString first = AlarmClockOps::GetBuiltInAlarmMusicTrackNames().value(0);
        QTRY_COMPARE(notPlain(popup->property("contentItem").value<QQuickItem*>(), first), QString());
    }

    void allAlarmsSwitchNamesItsState()
    {
        World w(kNow);
        auto* view = w.load<ManageAlarms>("qrc:/Velmora/Views/SubViews/ManageAlarms.qml");
        QVERIFY(view);
        auto* toggle = qobject_cast<QQuickItem*>(find(view, "TsAllAlarmsDisabled"));
        QVERIFY(toggle);
        QTRY_COMPARE(toggle->property("text").toString(), res("LblAllAlarmsEnabled"));
        // toggle() changes checked without emitting toggled, which is reserved for user input, so
        // the signal is invoked separately to run its handlers.
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        // Checked stands for alarms being disabled, so switching on makes AllAlarmsDisabled true.
        QCOMPARE(toggle->property("checked").toBool(), true);
        QCOMPARE(toggle->property("text").toString(), res("LblAllAlarmsDisabled"));
        QVERIFY(G::Prefs->AllAlarmsDisabled);
        QMetaObject::invokeMethod(toggle, "toggle");
        QMetaObject::invokeMethod(toggle, "toggled");
        QCOMPARE(toggle->property("text").toString(), res("LblAllAlarmsEnabled"));
        QVERIFY(!G::Prefs->AllAlarmsDisabled);
        // Were the two texts equal, the comparisons above would pass even with a label that never
        // changes.
        QVERIFY(res("LblAllAlarmsEnabled") != res("LblAllAlarmsDisabled"));
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_PlainText.moc"
