// The alarm editor's picture as drawn: the picked picture right after picking it, and again
// when an existing alarm that got a new picture is opened; a picture over the size limit is
// refused.
#include "../alarmviews/AlarmViewsTestUtil.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QImage>
#include <QTemporaryDir>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::Modals::AddEditAlarm;

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 30));

} // namespace

class TestEditorPicture : public QObject {
    Q_OBJECT

    AddEditAlarm* open(World& w, const QString& id)
    {
        auto* e = AddEditAlarm::Create(w.host.get(), id, false, kNow);
        if (e && !QTest::qWaitFor([&] { return e->IsSetupDone(); }, 10000)) return nullptr;
        return e;
    }
    // The colour drawn in the middle of ImgPic once its picture has loaded.
    QColor drawnPicture(World& w, AddEditAlarm* e)
    {
        auto* img = qobject_cast<QQuickItem*>(find(e, "ImgPic"));
        if (!img || !QTest::qWaitFor([&] { return img->property("status").toInt() == 1; }, 10000)) return {};   // Image.Ready
        QTest::qWait(50);   // one frame
        const QPointF middle = img->mapToScene(QPointF(img->width() / 2, img->height() / 2));
        return w.window.grabWindow().pixelColor(middle.toPoint());
    }

private slots:
    void pickedPictureIsShownAndKept()
    {
        World w(kNow);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        storeAlarm("Picture", kNow.addSecs(3600));
        const QString id = AlarmClockOps::GetAllRegularAlarms().value(0).AlarmId;
        QCOMPARE(AlarmClockOps::GetAlarmById(id)->ImageSrc, AlarmClockOps::DefaultAlarmImageSrc);

        AddEditAlarm* e = open(w, id);
        QVERIFY(e);
        const QColor before = drawnPicture(w, e);
        QVERIFY(before.isValid());
        QVERIFY(before != QColor(Qt::red));

        QTemporaryDir dir;
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir.filePath("red.png")));
        Platform::ScopedFileOpenPickerDouble picker(dir.filePath("red.png"));
        QCoro::waitFor(e->SelectPictureAsync());
        QVERIFY(w.messages.isEmpty());
        QCOMPARE(drawnPicture(w, e), QColor(Qt::red));
        QVERIFY(QCoro::waitFor(e->SaveAsync()));
        delete e;

        // Opened again, the editor shows the alarm's new picture (its record still names the
        // default picture: the picture file is what was stored).
        AddEditAlarm* again = open(w, id);
        QVERIFY(again);
        QCOMPARE(drawnPicture(w, again), QColor(Qt::red));
        QVERIFY(w.messages.isEmpty());
    }

    void pictureOverTheLimitIsRefused()
    {
        World w(kNow);
        QTemporaryDir dir;
        QImage wide(3000, 10, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QVERIFY(wide.save(dir.filePath("wide.png")));
        AddEditAlarm* e = open(w, QString());
        QVERIFY(e);
        const QUrl before = e->ImageSource();
        Platform::ScopedFileOpenPickerDouble picker(dir.filePath("wide.png"));
        QCoro::waitFor(e->SelectPictureAsync());
        QCOMPARE(w.messages, QStringList{res("MsgImageSizeErrorTitle")});
        QCOMPARE(w.contents, QStringList{res("MsgImageSizeErrorContent")});
        QCOMPARE(e->ImageSource(), before);
    }
};

QTEST_MAIN(TestEditorPicture)
#include "tst_EditorPicture.moc"
