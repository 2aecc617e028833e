/*
 * Loads the two modal dialogs from their QML resources and checks the version text of the about
 * dialog. The closing test follows a whole showing: the dialog is placed in a window, ShowAsync
 * suspends a coroutine, a button's signal closes the dialog, and the coroutine then resumes. The
 * QML engine is shared by the tests and needs its import path set before a component is created.
 */
#include "Velmora/Views/Modals/AboutContentDialog.h"
#include "Velmora/Views/Modals/HelpDefaultAlarmAppContentDialog.h"
#include "Platform/AppInfo.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtTest>
#include <qcoro/qcorotask.h>

class TestAboutDialog : public QObject {
    Q_OBJECT
    QQmlEngine engine;

private slots:
    void initTestCase() { engine.addImportPath(QStringLiteral("qrc:/")); }

    void versionLine_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1.0.0.0") << "1.0.0.0" << "1.0.0";
        QTest::newRow("revision, not build") << "2.3.4.5" << "2.3.5";
        QTest::newRow("6.1.2.0") << "6.1.2.0" << "6.1.0";
        // With no fourth part, the third one is shown.
        QTest::newRow("three parts") << "0.1.0" << "0.1.0";
    }
    void versionLine()
    {
        QFETCH(QString, version);
        QFETCH(QString, shown);
        QCOMPARE(AboutContentDialog::VersionLine(version), QStringLiteral("Current Version: ") + shown);
    }

    void closesWithEitherButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("secondary button") << "BtnSecondary";
        QTest::newRow("close button") << "BtnClose";
    }
    void closesWithEitherButton()
    {
        QFETCH(QString, button);
        // Declared before the dialog so that it is destroyed after it.
        QQuickWindow window;
        window.resize(800, 600);
        window.show();
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Velmora/Views/Modals/AboutContentDialog.qml")));
        std::unique_ptr<AboutContentDialog> about(qobject_cast<AboutContentDialog*>(c.create()));
        QVERIFY2(about, qPrintable(c.errorString()));
        about->setParentItem(window.contentItem());
        bool done = false;
        // The closure outlives the coroutine that refers to its captures.
        auto show = [&]() -> QCoro::Task<> {
            co_await about->ShowAsync();
            done = true;
        };
        // A QCoro task starts running at once, so ShowAsync has already been called when show()
        // returns.
        auto task = show();
        QTRY_VERIFY(about->IsOpen());
        QCOMPARE(about->findChild<QObject*>("TbCurrentVersion")->property("text").toString(),
                 AboutContentDialog::VersionLine(Platform::AppInfo::Version()));
        // An open dialog must keep its caller suspended; done may change only after a button is
        // used.
        QVERIFY(!done);
        // Emits the button's signal by name, which runs its QML handler without simulated mouse
        // input.
        QMetaObject::invokeMethod(about->findChild<QObject*>(button), "clicked");
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        QVERIFY(!about->IsOpen());
    }

    void helpDialogLoads()
    {
        QQmlComponent c(&engine, QUrl(QStringLiteral("qrc:/Velmora/Views/Modals/HelpDefaultAlarmAppContentDialog.qml")));
        std::unique_ptr<QObject> help(c.create());
        QVERIFY2(qobject_cast<HelpDefaultAlarmAppContentDialog*>(help.get()), qPrintable(c.errorString()));
    }
};

QTEST_MAIN(TestAboutDialog)
#include "tst_AboutDialog.moc"
