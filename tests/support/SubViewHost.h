#pragma once
#include "Velmora/Views/MainPage.h"

#include <QList>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace TestSupport {

class TempDataDir;

// The main page hosting sub-views in an 800x600 offscreen window, over a fresh data folder and
// default preferences, its start-up counted as done.
class SubViewHost {
public:
    SubViewHost();
    ~SubViewHost();

    // Writes <type>.qml that shows `type` of the QML module `module`, filling its container.
    QUrl WriteView(const QString& module, const QString& type);
    // Builds the page (with these fakes, where given) and shows it: "" or the QML errors.
    QString Start(AlarmOps::Interfaces::IMainMenuBar* menu = nullptr, AlarmOps::Interfaces::IThemeSource* themes = nullptr);
    void Stop();

    MainPage* Page() const { return m_page; }
    QQuickWindow* Window() const { return m_window.get(); }
    QList<QQuickItem*> Children() const;
    // Waits until the switch has finished: one view, fully faded in, current.
    bool Settled(MainPage::SubViewType type) const;

private:
    QTemporaryDir m_views;
    std::unique_ptr<TempDataDir> m_data;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QObject> m_object;
    MainPage* m_page = nullptr;
};

// The real alarms, calendar and settings views step aside (their class names point at markup
// that does not exist), so a test's own views of those kinds are the ones shown.
void HideRealAlarmAndSettingsViews();

} // namespace TestSupport
