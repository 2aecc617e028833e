// The torch: the lamp is looked for only when the torch is switched on; a sysfs torch or flash
// LED this user may write is the lamp; without one the white screen, which its button and a tap
// anywhere switch off, the menu bar's toggle returning to off.
#include "FacesTestUtil.h"

#include "AlarmOps/G.h"
#include "MainPageHost.h"
#include "Platform/Lamp.h"
#include "TestSupport.h"
#include "Velmora/Views/MainPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

using namespace FacesTest;

namespace {

// One LED folder of the kernel's LED class.
void writeLed(const QString& root, const QString& name, const QByteArray& max = "255")
{
    // The files end in a newline, and brightness starts at 0, so a lamp that is on can be told
    // from an untouched one.
    QDir(root).mkpath(name);
    for (const auto& [file, value] : {std::pair{QStringLiteral("brightness"), QByteArray("0\n")}, std::pair{QStringLiteral("max_brightness"), max + "\n"}}) {
        QFile f(root + QLatin1Char('/') + name + QLatin1Char('/') + file);
        // A failed QVERIFY here returns from this helper only; the calling test runs on and fails
        // at its own checks.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(value);
    }
}

// Gives the value without its newline. A file that cannot be opened gives an empty array, which
// equals neither "0" nor a maximum, so the comparison fails.
QByteArray brightnessOf(const QString& root, const QString& name)
{
    QFile f(root + QLatin1Char('/') + name + QStringLiteral("/brightness"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

} // namespace

class TestTorch : public QObject {
    Q_OBJECT

    struct Page {
        // Declared before host, so it is destroyed after it: the data folder outlives the page
        // that uses it.
        TestSupport::TempDataDir data;
        std::unique_ptr<TestSupport::MainPageHost> host;
        MainPage* page = nullptr;
        Page()
        {
            // The state is reset before the host builds the page, so the page starts from a clean
            // state and not from what the previous test left.
            TestSupport::ResetMainPageState();
            host = std::make_unique<TestSupport::MainPageHost>();
            page = host->page;
            if (page) page->setSize(host->window.size());
        }
        QObject* toggle() const { return el(page, "TorchButton"); }
        QQuickItem* torchGrid() const { return item(page, "TorchGrid"); }
    };

private slots:
    // With the camera probe off, a camera on the test machine cannot give a lamp where a test
    // expects the white screen.
    void initTestCase() { Platform::Lamp::SetCameraProbeForTesting(false); }
    // Runs after each test function and data row, also a failed one, so the path of a deleted
    // temporary folder is not carried into the next.
    void cleanup() { Platform::Lamp::SetLedsFolderForTesting(QString()); }

    void ledLampChoice()
    {
        QTemporaryDir leds;
        writeLed(leds.path(), QStringLiteral("input3::capslock"));
        QVERIFY(!Platform::Lamp::FindLedLamp(leds.path()));
        // The upper-case name shows that the match ignores case. The maximum of 15 shows that the
        // value written comes from max_brightness and is not a fixed 255.
        writeLed(leds.path(), QStringLiteral("white:FLASH"), "15");
        auto lamp = Platform::Lamp::FindLedLamp(leds.path());
        QVERIFY(lamp);
        QCOMPARE(lamp->Name(), QStringLiteral("white:FLASH"));
        QVERIFY(lamp->SetIsEnabled(true));
        QCOMPARE(brightnessOf(leds.path(), "white:FLASH"), QByteArray("15"));
        QVERIFY(lamp->IsEnabled());
        // The lamp is still lit here, so Close itself has to write the 0.
        lamp->Close();
        QCOMPARE(brightnessOf(leds.path(), "white:FLASH"), QByteArray("0"));
    }

    void ledLampNeedsAWritableBrightness()
    {
        if (::geteuid() == 0) QSKIP("root may write any file: a read-only LED cannot be shown as root");
        QTemporaryDir leds;
        writeLed(leds.path(), QStringLiteral("rear:torch"));
        // Only the write permission of brightness is taken away; the name would still match.
        QFile::setPermissions(leds.path() + QStringLiteral("/rear:torch/brightness"), QFile::ReadOwner | QFile::ReadUser);
        QVERIFY(!Platform::Lamp::FindLedLamp(leds.path()));
    }

    void probedOnlyWhenSwitchedOn()
    {
        QTemporaryDir leds;
        writeLed(leds.path(), QStringLiteral("rear:torch"));
        Platform::Lamp::SetLedsFolderForTesting(leds.path());
        // The counter runs on across tests, so differences are compared. It is read before the
        // page is built, so a probe during construction would show.
        const int probes = Platform::Lamp::ProbeCountForTesting();
        Page p;
        QVERIFY(p.page);
        // Something that must not happen cannot be polled for, so the test leaves 200 ms for a
        // late probe.
        QTest::qWait(200);
        QCOMPARE(Platform::Lamp::ProbeCountForTesting(), probes);

        p.toggle()->setProperty("checked", true);
        QTRY_VERIFY(p.page->CurrentLamp());
        QCOMPARE(Platform::Lamp::ProbeCountForTesting(), probes + 1);
        QCOMPARE(brightnessOf(leds.path(), "rear:torch"), QByteArray("255"));
        QVERIFY(!p.torchGrid()->isVisible());

        p.toggle()->setProperty("checked", false);
        // No waiting here: when the toggle's change returns, the lamp is released and the LED
        // already dark.
        QVERIFY(!p.page->CurrentLamp());
        QCOMPARE(brightnessOf(leds.path(), "rear:torch"), QByteArray("0"));
        // Looked for again at the next switch-on, never kept open while off.
        p.toggle()->setProperty("checked", true);
        QTRY_VERIFY(p.page->CurrentLamp());
        QCOMPARE(Platform::Lamp::ProbeCountForTesting(), probes + 2);
        p.toggle()->setProperty("checked", false);
    }

    void whiteScreenTwoWaysOff_data()
    {
        QTest::addColumn<bool>("byButton");
        QTest::newRow("its button") << true;
        QTest::newRow("a tap on the white screen") << false;
    }
    void whiteScreenTwoWaysOff()
    {
        QFETCH(bool, byButton);
        QTemporaryDir noLeds;
        Platform::Lamp::SetLedsFolderForTesting(noLeds.path());
        Page p;
        QVERIFY(p.page);
        p.toggle()->setProperty("checked", true);
        QTRY_VERIFY(p.torchGrid()->isVisible());
        QVERIFY(!p.page->CurrentLamp());

        // The button stands out on the white: a dark background with light text.
        QQuickItem* button = item(p.page, "BtnSwitchOffScreenTorch");
        // The null check comes first, as the calls below use the button.
        QVERIFY(button && button->isVisible());
        const QColor back = button->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        QVERIFY(back.lightnessF() < 0.3);
        QVERIFY(button->width() > 40 && button->height() > 30);

        QTest::qWait(50);
        // The button's centre is turned into window coordinates, as the click is sent to the
        // window and Qt Quick decides which item gets it.
        const QPointF at = byButton ? button->mapToScene(QPointF(button->width() / 2, button->height() / 2)) : QPointF(30, 120);
        QTest::mouseClick(&p.host->window, Qt::LeftButton, {}, at.toPoint());
        QTRY_VERIFY(!p.torchGrid()->isVisible());
        // The screen going off must also reset the toggle, or the next switch-on would change
        // nothing.
        QCOMPARE(p.toggle()->property("checked").toBool(), false);

        // A second "off" does nothing.
        p.page->SwitchOffScreenTorch_OnClick();
        QVERIFY(!p.torchGrid()->isVisible());
        QCOMPARE(p.toggle()->property("checked").toBool(), false);
        // And the torch can be switched on again from the menu bar.
        p.toggle()->setProperty("checked", true);
        QTRY_VERIFY(p.torchGrid()->isVisible());
        p.toggle()->setProperty("checked", false);
        QVERIFY(!p.torchGrid()->isVisible());
    }
};

QTEST_MAIN(TestTorch)
#include "tst_Torch.moc"
