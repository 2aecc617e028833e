// The editor's time wheels moved as a user moves them (mouse drag and flick, mouse wheel, keys,
// a tap), in 24- and 12-hour form: Save stores exactly the time they show.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QElapsedTimer>
#include <QWheelEvent>
#include <optional>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::Modals::AddEditAlarm;

namespace {

// The World's clock is fixed here so the editor's opening time is known: 08:00:30 plus five
// minutes, shown without seconds, is 08:05, the start the test compares with.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 30));

// Every label the wheel shows, with its centre in the wheel's coordinates.
void collectLabels(QQuickItem* item, QQuickItem* wheel, QList<std::pair<QQuickItem*, QPointF>>& out)
{
    // Walks the whole item tree below the wheel, because a label may sit several levels down.
    // Labels are known by having a text property, so no item type is named.
    for (QQuickItem* child : item->childItems()) {
        // isVisible already takes hidden parents into account, but opacity is the item's own
        // value, so a row faded to zero has to be ruled out separately.
        if (child->isVisible() && child->metaObject()->indexOfProperty("text") >= 0 && child->opacity() > 0)
            out.append({child, child->mapToItem(wheel, QPointF(child->width() / 2, child->height() / 2))});
        collectLabels(child, wheel, out);
    }
}

// The text a wheel shows in its middle row, read from what is drawn there, not from its index.
QString shownValue(QQuickItem* wheel)
{
    QList<std::pair<QQuickItem*, QPointF>> labels;
    collectLabels(wheel, wheel, labels);
    QString best;
    // Larger than a real distance on screen, so the first label replaces it. With no labels it
    // stays, and the check at the end then gives an empty string.
    qreal bestDistance = 1e9;
    for (const auto& [label, centre] : labels) {
        const qreal d = qAbs(centre.y() - wheel->height() / 2);
        if (d < bestDistance) {
            bestDistance = d;
            best = label->property("text").toString();
        }
    }
    // Half a pixel of tolerance decides whether a row is in the middle. In a wheel 150 high the
    // middle is 75: a label centred at 75.3 is returned, one at 76 gives an empty string, which
    // settle() reads as still between two rows.
    return bestDistance < 0.5 ? best : QString();
}

} // namespace

// Each data row builds a new World and editor, moves the wheels with input events sent to the
// window, waits in settle() for them to stop, reads the drawn time and compares it with what a
// save stored. Reading shownTime() without settling first could catch a wheel between rows, where
// its text is empty and counts as 0.
class TestTimeWheels : public QObject {
    Q_OBJECT

    std::unique_ptr<World> w;
    // Points into the World's item tree, so it is valid only while w lives and is cleared in
    // cleanup().
    AddEditAlarm* e = nullptr;

    // Gives null when the object found is not an item. The helpers use the result unchecked, so
    // the names passed must exist in the editor.
    QQuickItem* wheel(const char* name) { return qobject_cast<QQuickItem*>(find(e, name)); }
    // Scene coordinates are the window's own, which is what the mouse functions below expect.
    QPoint centreOf(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }
    bool still(QQuickItem* t)
    {
        // The motion flags belong to the view inside the wheel, not to the wheel itself. Without
        // such a view the wheel counts as not still.
        QQuickItem* view = t->property("contentItem").value<QQuickItem*>();
        return view && !view->property("moving").toBool() && !view->property("flicking").toBool();
    }
    // Every wheel at rest: no drag or flick, a row exactly in the middle, nothing moving for 300 ms
    // (a wheel also glides to a value set by keys or code).
    bool settle()
    {
        // Starts out invalid, so the first pass with all wheels in place starts the timer and
        // cannot report rest at once.
        QElapsedTimer quiet;
        QString last;
        // qWaitFor keeps processing events between the polls, so the animations being waited for
        // can go on.
        return QTest::qWaitFor(
            [&] {
                QString now;
                for (const char* n : {"AnTimePickerHour", "AnTimePickerMinute", "AnTimePickerAmPm"}) {
                    QQuickItem* t = wheel(n);
                    // In 24-hour form the AM/PM wheel is hidden and its labels with it. Without
                    // this skip its text would stay empty and the wait would run into the 10 s
                    // limit.
                    if (!t->isVisible()) continue;
                    const QString shown = shownValue(t);
                    if (!still(t) || shown.isEmpty()) {
                        // A wheel in motion voids the quiet time gathered so far; the 300 ms begin
                        // again once all are in place.
                        quiet.invalidate();
                        return false;
                    }
                    // The separator keeps different times apart: 1 and 11 give "1|11|", 11 and 1
                    // give "11|1|".
                    now += shown + QLatin1Char('|');
                }
                // A changed text restarts the timer. If the minute goes from 05 to 06 after 200 ms
                // of quiet, another 300 ms must pass from that change.
                if (now != last || !quiet.isValid()) {
                    last = now;
                    quiet.start();
                    return false;
                }
                return quiet.elapsed() >= 300;
            },
            10000);
    }
    // The time the wheels show, read from their middle rows.
    QTime shownTime()
    {
        int hour = shownValue(wheel("AnTimePickerHour")).toInt();
        const int minute = shownValue(wheel("AnTimePickerMinute")).toInt();
        if (wheel("AnTimePickerAmPm")->isVisible()) {
            const bool pm = shownValue(wheel("AnTimePickerAmPm")) == QLocale().pmText();
            // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 3 AM
            // gives 3, 12 PM gives 12 and 3 PM gives 15.
            hour = hour % 12 + (pm ? 12 : 0);
        }
        return QTime(hour, minute);
    }

    void drag(QQuickItem* t, int dy, int steps, int msPerStep)
    {
        const QPoint start = centreOf(t);
        QTest::mousePress(&w->window, Qt::LeftButton, Qt::NoModifier, start);
        // Multiplying before dividing keeps integer rounding from piling up: 50 in 8 steps goes 6,
        // 12, 18 and so on to exactly 50, while adding 50 / 8 each time would end at 48. The delay
        // sets the speed: 14 steps of 30 ms make a slow drag, 6 steps of 8 ms a flick.
        for (int i = 1; i <= steps; ++i) QTest::mouseMove(&w->window, start + QPoint(0, dy * i / steps), msPerStep);
        QTest::mouseRelease(&w->window, Qt::LeftButton, Qt::NoModifier, start + QPoint(0, dy), msPerStep);
    }
    void wheelTurn(QQuickItem* t, int notches)
    {
        const QPointF pos = centreOf(t);
        for (int i = 0; i < qAbs(notches); ++i) {
            // 120 is the angle of one notch on a common mouse wheel; the sign gives the direction.
            QWheelEvent ev(pos, w->window.mapToGlobal(pos), QPoint(), QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers before it returns, so the event may live on the stack.
            QCoreApplication::sendEvent(&w->window, &ev);
            QTest::qWait(20);
        }
    }
    void keys(QQuickItem* t, Qt::Key key, int times)
    {
        // Key presses go to the window, which hands them to the item with focus; without this
        // another wheel could receive them.
        t->forceActiveFocus();
        for (int i = 0; i < times; ++i) QTest::keyClick(&w->window, key);
    }
    // A tap on the row below the middle one (a press and release without a drag).
    void tapBelow(QQuickItem* t)
    {
        // With three rows showing, the next row spans from a sixth to a half of the height below
        // the centre, and a third is its middle.
        QTest::mouseClick(&w->window, Qt::LeftButton, Qt::NoModifier, centreOf(t) + QPoint(0, int(t->height() / 3)));
    }

    // Saves and reads back the stored time; a save that does not end within 10 s gives no time.
    QTime savedTime()
    {
        // Shared with the coroutine, so a save that ends after the wait has given up still writes
        // to live memory. The optional stays empty until the save has ended, which tells "not yet"
        // from "failed".
        auto saved = std::make_shared<std::optional<bool>>();
        // The editor and the result are parameters, not captures: parameters are copied into the
        // coroutine's frame, while captures would go with the temporary lambda at the end of this
        // statement.
        [](AddEditAlarm* editor, std::shared_ptr<std::optional<bool>> result) -> QCoro::Task<> {
            *result = co_await editor->SaveAsync();
        }(e, saved);
        if (!QTest::qWaitFor([&] { return saved->has_value(); }, 10000)) {
            qWarning("the save did not end within 10 s");
            return {};
        }
        // The first star reaches the optional, the second the result of SaveAsync; false gives an
        // invalid time.
        if (!**saved) return {};
        // Looks the alarm up by its id, so the comparison is with the stored alarm and not with
        // the editor's working copy.
        const auto stored = AlarmClockOps::GetAlarmById(e->WorkingAlarm().AlarmId);
        return stored ? stored->TimeOfDay.time() : QTime();
    }

private slots:
    void init() {}
    void cleanup()
    {
        e = nullptr;
        w.reset();
    }

    void wheelsStoreWhatTheyShow_data()
    {
        QTest::addColumn<bool>("twelveHour");
        QTest::addColumn<QString>("how");
        for (const bool twelve : {false, true}) {
            const char* form = twelve ? "12-hour" : "24-hour";
            for (const char* how : {"slow drag", "fast flick", "keys", "all of them"})
                QTest::addRow("%s, %s", form, how) << twelve << QString::fromLatin1(how);
        }
    }
    void wheelsStoreWhatTheyShow()
    {
        QFETCH(bool, twelveHour);
        QFETCH(QString, how);
        w = std::make_unique<World>(kNow, QSize(1280, 900));
        // The form is set in memory and saved before the editor is created, so the wheels are
        // built for it.
        G::Prefs->Use12HourFormat = twelveHour;
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        w->window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w->window));
        e = AddEditAlarm::Create(w->host.get(), QString(), false, QDateTime());
        QVERIFY(e);
        // Create returns before the set-up has ended, so the wheels are not read until the editor
        // reports it done.
        QVERIFY2(QTest::qWaitFor([&] { return e->IsSetupDone(); }, 10000), "the editor did not finish its set-up within 10 s");
        QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
        QCOMPARE(shownTime(), QTime(8, 5));   // now plus five minutes

        QQuickItem* hour = wheel("AnTimePickerHour");
        QQuickItem* minute = wheel("AnTimePickerMinute");
        QQuickItem* amPm = wheel("AnTimePickerAmPm");
        QCOMPARE(amPm->isVisible(), twelveHour);
        // The "all of them" row passes through each of the following blocks in turn, every one
        // starting from the time the previous block left.
        if (how == "slow drag" || how == "all of them") {
            drag(minute, -70, 14, 30);
            // The minute wheel must be at rest before the hour wheel is moved, so that one gesture
            // does not run into the glide of another.
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            drag(hour, -40, 8, 30);
        }
        if (how == "fast flick" || how == "all of them") {
            drag(minute, -90, 6, 8);
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            drag(hour, 60, 6, 8);
        }
        if (how == "drag back" || how == "all of them") {
            drag(minute, -80, 8, 20);
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            drag(minute, 50, 8, 20);
        }
        if (how == "wheel" || how == "all of them") {
            wheelTurn(minute, -3);
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            wheelTurn(hour, 2);
        }
        if (how == "keys" || how == "all of them") {
            keys(minute, Qt::Key_Down, 4);
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            keys(hour, Qt::Key_Up, 3);
        }
        if (how == "tap" || how == "all of them") {
            tapBelow(minute);
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            tapBelow(hour);
        }
        if (twelveHour && how == "all of them") {
            QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
            drag(amPm, -40, 8, 30);
        }
        // The last gesture of each block is not waited for there, so this wait covers it before
        // the time is read.
        QVERIFY2(settle(), "the wheels did not come to rest within 10 s");
        const QTime shown = shownTime();
        // A failed save also gives an invalid time. Without this check an invalid shown time would
        // equal it and the comparison below would pass.
        QVERIFY(shown.isValid());
        if (how != "tap") QVERIFY2(shown != QTime(8, 5), "the wheels did not move");
        // QTime compares seconds too, so the stored time must lie on the full minute: 08:05:30
        // would not equal 08:05.
        QCOMPARE(savedTime(), shown);
        // What the editor holds and what it shows agree as well.
        QCOMPARE(QTime(get(e, "AnTimePicker", "hour").toInt(), get(e, "AnTimePicker", "minute").toInt()), shown);
    }
};

QTEST_MAIN(TestTimeWheels)
#include "tst_TimeWheels.moc"
