/*
 * Sets up everything the main page needs to show sub-views, and takes it down again in reverse. A
 * test usually writes its view files, calls Start(), switches views through the page and waits
 * with Settled(). Page() and Window() are null before Start() and after Stop(), and Children() and
 * Settled() need a page.
 */
#include "SubViewHost.h"

#include "AlarmOps/G.h"
#include "AlarmOps/PreferenceOps.h"
#include "TestSupport.h"
#include "Velmora/App.h"

#include <QFile>
#include <QQmlComponent>
#include <QtTest>

namespace TestSupport {

// Defined here and not in the header because the unique_ptr to TempDataDir needs the complete type
// to destroy it.
SubViewHost::SubViewHost() = default;

SubViewHost::~SubViewHost() { Stop(); }

// The file is named after the type and lives in a temporary folder as long as this host does; a
// second call with the same type overwrites it.
QUrl SubViewHost::WriteView(const QString& module, const QString& type)
{
    const QString path = m_views.filePath(type + QStringLiteral(".qml"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    f.write("import " + module.toUtf8() + "\n" + type.toUtf8() + " { anchors.fill: parent }\n");
    return QUrl::fromLocalFile(path);
}

QString SubViewHost::Start(AlarmOps::Interfaces::IMainMenuBar* menu, AlarmOps::Interfaces::IThemeSource* themes)
{
    // The data folder is switched first, so nothing built below starts out on another one.
    m_data = std::make_unique<TempDataDir>();
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    App::ClockStarted = true;
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(800, 600);
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/Velmora/Views/MainPage.qml")));
    m_object.reset(component.create());
    m_page = qobject_cast<MainPage*>(m_object.get());
    if (!m_page) return component.errorString().isEmpty() ? QStringLiteral("no main page") : component.errorString();
    m_page->setParentItem(m_window->contentItem());
    m_page->setSize(m_window->size());
    if (menu) m_page->SetMenuBarForTesting(menu);
    if (themes) m_page->SetThemeSourceForTesting(themes);
    m_window->show();
    return {};
}

void SubViewHost::Stop()
{
    m_page = nullptr;
    // The page goes before its window and the engine that created it, and the data folder goes
    // last. A repeated call finds null pointers, so the destructor may follow an explicit Stop().
    m_object.reset();
    m_window.reset();
    m_engine.reset();
    m_data.reset();
    App::ClockStarted = false;
}

QList<QQuickItem*> SubViewHost::Children() const { return m_page->SubViewContainer()->childItems(); }

bool SubViewHost::Settled(MainPage::SubViewType type) const
{
    return QTest::qWaitFor(
        [&] {
            // Asked again on each poll: during a switch there can be two children or a half-faded
            // one, and both count as unsettled.
            const auto c = Children();
            return c.size() == 1 && m_page->CurrentSubViewType() == type && c.first()->opacity() == 1.0
                && m_page->CurrentSubView() == dynamic_cast<AlarmOps::Interfaces::ISubView*>(c.first());
        },
        10000);
}

void HideRealAlarmAndSettingsViews()
{
    MainPage::RegisterSubView(QStringLiteral("Velmora::Views::SubViews::ManageAlarms"), MainPage::SubViewType::Alarms,
                              QUrl(QStringLiteral("qrc:/none/ManageAlarms.qml")));
    MainPage::RegisterSubView(QStringLiteral("Velmora::Views::SubViews::ManageCalendar"), MainPage::SubViewType::Calendar,
                              QUrl(QStringLiteral("qrc:/none/ManageCalendar.qml")));
    MainPage::RegisterSubView(QStringLiteral("Velmora::Views::SubViews::AppSettings"), MainPage::SubViewType::Settings,
                              QUrl(QStringLiteral("qrc:/none/AppSettings.qml")));
}

} // namespace TestSupport
