// First frame first: the keep-awake request, the agent check and the audio set-up run after the
// window's first swapped frame; nothing of the multimedia stack is loaded at start.
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/ClockTimer.h"
#include "Platform/MediaElement.h"
#include "TestSupport.h"
#include "Velmora/App.h"
#include "Velmora/Views/MainPage.h"

#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtTest>

namespace {
// True when a library whose file name contains `part` is mapped into this process.
bool mapped(const char* part)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains(part);
}
} // namespace

class TestStartOrder : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        G::Prefs.reset();
        App::ClockStarted = false;
    }

    void firstFrameComesBeforeAgentCheckAndAudio()
    {
        TestSupport::TempDataDir data;
        // A home location is set, so the start does not wait for its dialog.
        auto prefs = AlarmOps::PreferenceOps::CreateDefaultPreferences();
        prefs.HomeCity = QStringLiteral("Lisbon");
        prefs.HomeCountryCode = QStringLiteral("PT");
        prefs.HomeTimeZoneId = QStringLiteral("Europe/Lisbon");
        AlarmOps::PreferenceOps::SavePreferences(prefs);

        App::SetQuitFunctionForTesting([] {});
        App app;
        QStringList order;
        connect(&app, &App::StartStep, this, [&](const QString& step) { order.append(step); });
        QMetaObject::Connection frames;
        // The window exists once OnLaunched has created it; its first frame comes later.
        app.OnLaunched();
        QVERIFY(app.Engine() && !app.Engine()->rootObjects().isEmpty());
        auto* window = qobject_cast<QQuickWindow*>(app.Engine()->rootObjects().first());
        QVERIFY(window);
        QVERIFY(!app.IsFirstFrameSwapped());
        QVERIFY(!order.contains(QStringLiteral("AgentEnsureRunning")));
        frames = connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (!order.contains(QStringLiteral("frameSwapped"))) order.append(QStringLiteral("frameSwapped"));
        }, Qt::DirectConnection);
        auto* page = window->findChild<MainPage*>();
        QVERIFY(page);
        // The clock machinery (toasts withdrawn, main timer) runs before the first frame.
        QTRY_VERIFY(page->MainTimer().IsRunning());

        QTRY_VERIFY_WITH_TIMEOUT(order.contains(QStringLiteral("InitializePlayer")) && order.contains(QStringLiteral("AgentEnsureRunning")),
                                 10000);
        disconnect(frames);
        const qsizetype frame = order.indexOf(QStringLiteral("frameSwapped"));
        QVERIFY2(frame >= 0, qPrintable(order.join(',')));
        QVERIFY2(frame < order.indexOf(QStringLiteral("FirstFrameSwapped")), qPrintable(order.join(',')));
        for (const char* step : {"DisplayRequest", "AgentEnsureRunning", "InitializePlayer"})
            QVERIFY2(frame < order.indexOf(QLatin1String(step)), qPrintable(order.join(',')));
        QVERIFY(app.IsFirstFrameSwapped());
        // Nothing played: the multimedia back end was never loaded.
        QVERIFY(!mapped("gstreamer"));
        app.Shutdown();
    }

    // The media element creates its player and audio output only when a source is set.
    void mediaElementCreatesItsPlayerOnFirstUse()
    {
        Platform::MediaElement element;
        element.SetVolume(0.4);
        element.SetIsLooping(true);
        element.Play();
        element.Pause();
        element.Stop();
        element.SetSource(QUrl());
        QVERIFY(!element.IsPlaying());
        QCOMPARE(element.PositionMs(), 0);
        QVERIFY(!element.IsMultimediaCreated());
        element.SetSourceFile(TestSupport::FixturePath(QStringLiteral("missing.wav")));
        QVERIFY(element.IsMultimediaCreated());
        QCOMPARE(element.Volume(), 0.4);
    }
};

QTEST_MAIN(TestStartOrder)
#include "tst_StartOrder.moc"
