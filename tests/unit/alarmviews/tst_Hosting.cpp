// The main page knows the alarm views as the sub views of type Alarms and Calendar.
#include "AlarmViewsTestUtil.h"
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/SubViews/ManageAlarms.h"
#include "Velmora/Views/SubViews/ManageCalendar.h"

using namespace AlarmViewsTest;

// Loads both alarm views from their QML in one World and asks MainPage::GetViewType for the type
// of each instance. The pointers are verified first, so a view that fails to load is reported as
// such and never reaches the type comparison.
class TestHosting : public QObject {
    Q_OBJECT
private slots:
    void viewsHaveTheirTypes()
    {
        World w(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        auto* alarms = w.load<Velmora::Views::SubViews::ManageAlarms>("qrc:/Velmora/Views/SubViews/ManageAlarms.qml");
        auto* calendar = w.load<Velmora::Views::SubViews::ManageCalendar>("qrc:/Velmora/Views/SubViews/ManageCalendar.qml");
        QVERIFY(alarms);
        QVERIFY(calendar);
        QCOMPARE(MainPage::GetViewType(alarms), MainPage::SubViewType::Alarms);
        QCOMPARE(MainPage::GetViewType(calendar), MainPage::SubViewType::Calendar);
    }
};

QTEST_MAIN(TestHosting)
#include "tst_Hosting.moc"
