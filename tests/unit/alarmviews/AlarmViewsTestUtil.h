#pragma once
// Shared set-up of the alarm view tests: an offscreen window with a QML engine, a fresh data
// root, a manual clock, recorded message dialogs and element look-up by objectName.
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Helpers/FileManager.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/FileOpenPicker.h"
#include "TestSupport.h"
#include "Velmora/AppDialogs.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

namespace AlarmViewsTest {

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

// One test's world: data root, clock at `now`, preferences loaded, dialogs answered and recorded.
class World {
public:
    explicit World(const QDateTime& now, QSize size = QSize(1280, 720)) : clock(now)
    {
        QDir().mkpath(Platform::AppData::LocalFolder() + QStringLiteral("/Alarms"));
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
        G::Prefs->Use12HourFormat = false;
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
        DialogQueue::SetAutoAnswerForTesting([this](const DialogRequest& r) {
            messages << r.Title();
            contents << r.Content();
            return answerYes && r.Commands().size() == 2 ? 1 : 0;   // yes is the second command
        });
        engine.addImportPath(QStringLiteral("qrc:/"));
        window.resize(size);
        QQmlComponent c(&engine);
        c.setData(QByteArrayLiteral("import QtQuick\nItem {}\n"), QUrl(QStringLiteral("qrc:/alarmviewstest/Host.qml")));
        host.reset(qobject_cast<QQuickItem*>(c.create()));
        host->setParentItem(window.contentItem());
        host->setSize(size);
    }
    ~World()
    {
        host.reset();
        DialogQueue::SetAutoAnswerForTesting({});
        G::Prefs.reset();
        G::NextAlarm.reset();
    }

    // Loads a view's markup into the host.
    template <typename T>
    T* load(const char* qrcPath)
    {
        QQmlComponent c(&engine, QUrl(QLatin1String(qrcPath)));
        QObject* obj = c.beginCreate(engine.rootContext());
        if (!obj) qWarning() << c.errors();
        auto* view = qobject_cast<T*>(obj);
        if (!view) return nullptr;
        view->setParentItem(host.get());
        view->setParent(host.get());
        c.completeCreate();
        return view;
    }

    TestSupport::TempDataDir data;
    TestSupport::ScopedManualClock clock;
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> host;
    // Titles and contents of the message dialogs shown, in order.
    QStringList messages, contents;
    // Questions (two commands) are answered yes while this is set, else no.
    bool answerYes = false;
};

// Runs a view command that opens its name dialog, types `text` and saves (or cancels).
template <typename View>
void EnterName(View* view, void (View::*command)(), const QString& text, bool save = true)
{
    (view->*command)();
    QTRY_VERIFY(view->NameDialog() && view->NameDialog()->IsOpen());
    auto* d = view->NameDialog();
    d->template findChild<QObject*>(QStringLiteral("TxtName"))->setProperty("text", text);
    QMetaObject::invokeMethod(d->template findChild<QObject*>(save ? QStringLiteral("BtnSave") : QStringLiteral("BtnCancel")),
                              "clicked");
}

inline QString res(const char* key) { return G::ResLoader().GetString(QLatin1String(key)); }

inline QObject* find(QObject* root, const QString& name)
{
    QObject* o = root->findChild<QObject*>(name);
    if (!o) qWarning("element %s not found", qPrintable(name));
    return o;
}

inline QVariant get(QObject* root, const QString& name, const char* property)
{
    QObject* o = find(root, name);
    return o ? o->property(property) : QVariant();
}

inline void set(QObject* root, const QString& name, const char* property, const QVariant& value)
{
    if (QObject* o = find(root, name)) o->setProperty(property, value);
}

// An item of the visual tree below root (delegates of lists and grids are found this way).
inline QQuickItem* findItem(QQuickItem* root, const QString& name)
{
    if (!root) return nullptr;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// Clicks a button as the user would (its clicked signal).
inline void click(QObject* root, const QString& name)
{
    if (QObject* o = find(root, name)) QMetaObject::invokeMethod(o, "clicked");
}

// A stored regular alarm.
inline Alarm storeAlarm(const QString& title, const QDateTime& time, bool isOn = true,
                        AlarmRecurrenceType recurrence = AlarmRecurrenceType::Repeating,
                        const QString& schedule = QStringLiteral("Daily"))
{
    Alarm a;
    a.IsOn = isOn;
    a.Title = title;
    a.Content = QString(QLatin1String(""));
    a.TimeOfDay = time;
    a.SnoozeIntervalInMinutes = 5;
    a.SoundType = AlarmSoundType::BuiltIn;
    a.AlarmSoundFileName = AlarmClockOps::GetBuiltInAlarmMusicTrackNames().value(0);
    a.ToastSoundId = 1;
    a.AlarmSchedule = schedule;
    a.RecurrenceType = recurrence;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
    return a;
}

} // namespace AlarmViewsTest
