// The main page's slideshow over the real catalogue, with the manual clock: the built-in pictures
// in order with their wrap, a one-picture theme, pictures that cannot be shown, the fallback to
// "Nature" (once), and pictures decoded at the window's size.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "AlarmOps/ThemeOps.h"
#include "MainPageHost.h"
#include "TestSupport.h"
#include "ThemesTestUtil.h"
#include "Velmora/Views/MainPage.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

using AlarmOps::ThemeOps;
using AlarmOps::PreferenceOps;
using namespace ThemesTest;

namespace {

// The page in a window of the given size, reading the real catalogue, loaded at the clock's time.
struct Page {
    explicit Page(QSize size = QSize(400, 700)) : host(TestSupport::MainPageHost::NotLoaded)
    {
        host.page->SetThemeSourceForTesting(nullptr);
        host.window.resize(size);
        host.page->setSize(size);
        host.page->MainPage_Loaded();
    }
    QUrl source(const char* image) const { return host.page->Element(QLatin1String(image))->property("source").toUrl(); }
    TestSupport::MainPageHost host;
};

QUrl builtIn(const QString& theme, const QString& name) { return QUrl::fromLocalFile(ThemeOps::BuiltInThemeFolder(theme) + "/" + name); }

} // namespace

class TestSlideshow : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestSupport::ResetMainPageState([](AlarmOps::Models::Preferences& p) { p.ImageChangeDelay = 10; });
    }

    // Shown one step ahead: the first picture twice, then each in the catalogue's order, wrapping.
    void builtInThemeInOrder()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        G::Prefs->Theme = "Cities";
        Page p;
        const QStringList names = *ThemeOps::GetThemeImageNames("Cities");
        QCOMPARE(p.host.page->ThemeImages(), std::optional<QStringList>(names));
        QCOMPARE(p.source("ImgBgnd1"), QUrl());
        runUntil(*clock, QTime(22, 0, 0));
        QCOMPARE(p.source("ImgBgnd1"), builtIn("Cities", names[0]));
        runUntil(*clock, QTime(22, 0, 10));
        QCOMPARE(p.source("ImgBgnd2"), builtIn("Cities", names[0]));
        QStringList shown;
        for (int step = 0; step < names.size() + 1; ++step) {
            runUntil(*clock, clock->Now().time().addSecs(10));
            const char* visible = p.host.page->CurrentBackground() == MainPage::CurrentBgnd::Image1 ? "ImgBgnd1" : "ImgBgnd2";
            shown << QFileInfo(p.source(visible).toLocalFile()).fileName();
        }
        QCOMPARE(shown, names.mid(1) + names.mid(0, 2));
        QCOMPARE(G::Prefs->Theme, QString("Cities"));
    }

    void onePictureThemeShowsIt()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        const QString folder = makeUserTheme("Lone");
        QVERIFY(writePicture(folder + "/only.png"));
        G::Prefs->Theme = "Lone";
        Page p;
        runUntil(*clock, QTime(22, 1, 0));
        QCOMPARE(p.source("ImgBgnd1"), QUrl::fromLocalFile(folder + "/only.png"));
        QCOMPARE(p.source("ImgBgnd2"), QUrl());
        QCOMPARE(p.host.page->CurrentBackground(), MainPage::CurrentBgnd::Image1);
    }

    // A picture that cannot be read is left out; the others go on in order.
    void unreadablePictureSkipped()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        const QString folder = makeUserTheme("Trip");
        QVERIFY(writePicture(folder + "/a.png"));
        QVERIFY(writeBroken(folder + "/b.jpg"));
        QVERIFY(writePicture(folder + "/c.png", QSize(32, 32), Qt::red));
        G::Prefs->Theme = "Trip";
        Page p;
        runUntil(*clock, QTime(22, 0, 20));
        // 22:00:00 a shown, a fetched; 22:00:10 fades to a; 22:00:20 fades to c (b left out).
        QCOMPARE(p.source("ImgBgnd1"), QUrl::fromLocalFile(folder + "/c.png"));
        QCOMPARE(p.host.page->ThemeImages(), std::optional<QStringList>(QStringList{"a.png", "c.png"}));
        runUntil(*clock, QTime(22, 0, 30));
        QCOMPARE(p.source("ImgBgnd2"), QUrl::fromLocalFile(folder + "/a.png"));
        QCOMPARE(G::Prefs->Theme, QString("Trip"));
    }

    // No picture of the theme can be shown: "Nature" is stored and shown.
    void allUnreadableFallsBackToNature()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        const QString folder = makeUserTheme("Broken");
        QVERIFY(writeBroken(folder + "/a.jpg"));
        QVERIFY(writeBroken(folder + "/b.jpg"));
        G::Prefs->Theme = "Broken";
        Page p;
        runUntil(*clock, QTime(22, 0, 0));
        QCOMPARE(G::Prefs->Theme, QString("Nature"));
        QCOMPARE(PreferenceOps::GetPreferences().Theme, QString("Nature"));
        const QStringList nature = *ThemeOps::GetThemeImageNames("Nature");
        QCOMPARE(p.host.page->ThemeImages(), std::optional<QStringList>(nature));
        runUntil(*clock, QTime(22, 0, 10));
        QCOMPARE(p.source("ImgBgnd1"), builtIn("Nature", nature[0]));
    }

    // When "Nature" cannot be shown either, the page gives up once instead of trying every tick.
    void natureUnreadableGivesUpOnce()
    {
        TestSupport::TempDataDir dir;
        QTemporaryDir assets;
        QDir().mkpath(assets.path() + "/Assets/Themes/Nature");
        QVERIFY(writeBroken(assets.path() + "/Assets/Themes/Nature/n.jpg"));
        const QByteArray before = qgetenv("VELMORA_ASSETS_DIR");
        qputenv("VELMORA_ASSETS_DIR", (assets.path() + "/Assets").toUtf8());
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        const QString folder = makeUserTheme("Broken");
        QVERIFY(writeBroken(folder + "/a.jpg"));
        G::Prefs->Theme = "Broken";
        {
            Page p;
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No picture of theme Broken can be shown"));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No theme picture can be shown"));
            runUntil(*clock, QTime(22, 2, 0));
            QCOMPARE(G::Prefs->Theme, QString("Nature"));
            QVERIFY(!p.host.page->IsBgndThemeTimerStarted());
            QCOMPARE(p.source("ImgBgnd1"), QUrl());
        }
        qputenv("VELMORA_ASSETS_DIR", before);
    }

    // The active user theme was deleted (or renamed) in the theme manager: "Nature" on the next start.
    void deletedActiveThemeFallsBack()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        QVERIFY(writePicture(makeUserTheme("Trip") + "/a.png"));
        G::Prefs->Theme = "Trip";
        Page p;
        QCOMPARE(p.host.page->ThemeImages(), std::optional<QStringList>(QStringList{"a.png"}));
        p.host.page->StopThemes();
        ThemeOps::EditTheme("Trip", "Holiday");
        TestSupport::Await(p.host.page->StartThemes());
        QCOMPARE(G::Prefs->Theme, QString("Nature"));
        QCOMPARE(PreferenceOps::GetPreferences().Theme, QString("Nature"));
        QCOMPARE(p.host.page->ThemeImages(), ThemeOps::GetThemeImageNames("Nature"));
    }

    // A large picture is decoded at the window's size, not at its own.
    void decodedAtWindowSize()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(QDate(2026, 5, 4), QTime(21, 59, 55)));
        const QString folder = makeUserTheme("Big");
        QVERIFY(writePicture(folder + "/big.png", QSize(4000, 3000), Qt::darkBlue));
        G::Prefs->Theme = "Big";
        Page p(QSize(640, 360));
        runUntil(*clock, QTime(22, 0, 0));
        auto* img = qobject_cast<QQuickItem*>(p.host.page->Element("ImgBgnd1"));
        QVERIFY(img);
        QCOMPARE(img->property("sourceSize").toSize(), QSize(640, 360));
        QTRY_COMPARE(img->property("status").toInt(), 1);   // Image.Ready
        QVERIFY(img->implicitWidth() <= 640 && img->implicitHeight() <= 640);
        QVERIFY(img->implicitWidth() >= 480);   // covers the window
    }
};

QTEST_MAIN(TestSlideshow)
#include "tst_Slideshow.moc"
