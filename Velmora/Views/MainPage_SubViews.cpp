// Sub-view hosting, keyboard and back navigation of the main page.
#include "Velmora/Views/MainPage.h"
#include "Velmora/Views/MainMenuBar.h"
#include "Velmora/Views/Clocks/AnalogClock.h"

#include "AlarmOps/G.h"
#include "AlarmOps/Interfaces/IClockView.h"
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/Preferences.h"

#include <QFile>
#include <algorithm>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

using AlarmOps::Interfaces::ISubView;
using AlarmOps::Interfaces::SubViewBase;
using AlarmOps::Interfaces::SubViewEventArgs;
using AlarmOps::Models::ClockStyle;

namespace {

// The views the page hosts: class name, kind, markup. A view built later only needs its markup
// at the path named here (root element derived from SubViewBase, C++ class of that name); until
// the markup exists, a request for the view does nothing. Listed in the order of GetViewType.
struct SubViewEntry {
    // Must equal the class name in Qt's meta-object, namespace included, because GetViewType and
    // GetViewClassName pass it to inherits().
    QString className;
    MainPage::SubViewType type;
    QString qml;
};
// The list is changed by RegisterSubView, and the lookups below return pointers into it. Such a
// pointer holds only until the next insertion, which may move the entries.
QList<SubViewEntry>& subViews()
{
    using T = MainPage::SubViewType;
    static QList<SubViewEntry> views = {
        {QStringLiteral("DigitalClockViewLed"), T::ClockView, QStringLiteral("qrc:/Velmora/Views/Clocks/DigitalClockViewLed.qml")},
        {QStringLiteral("AnalogMainClock"), T::ClockView, QStringLiteral("qrc:/Velmora/Views/Clocks/AnalogMainClock.qml")},
        {QStringLiteral("Velmora::Views::SubViews::ManageAlarms"), T::Alarms, QStringLiteral("qrc:/Velmora/Views/SubViews/ManageAlarms.qml")},
        {QStringLiteral("Velmora::Views::SubViews::ManageCalendar"), T::Calendar, QStringLiteral("qrc:/Velmora/Views/SubViews/ManageCalendar.qml")},
        {QStringLiteral("Velmora::Views::SubViews::ManageThemes"), T::Themes, QStringLiteral("qrc:/Velmora/Views/SubViews/ManageThemes.qml")},
        {QStringLiteral("Velmora::Views::SubViews::WorldClocks"), T::WorldClocks, QStringLiteral("qrc:/Velmora/Views/SubViews/WorldClocks.qml")},
        {QStringLiteral("Velmora::Views::SubViews::AppSettings"), T::Settings, QStringLiteral("qrc:/Velmora/Views/SubViews/AppSettings.qml")},
    };
    return views;
}

// By its class name, qualified or not ("ManageThemes" names Velmora::Views::SubViews::ManageThemes).
const SubViewEntry* entryForClass(const QString& className)
{
    // Exact names are tried over the whole list before endings, so a short name that is itself
    // registered wins over a qualified one ending in it.
    for (const SubViewEntry& e : subViews())
        if (className == e.className) return &e;
    for (const SubViewEntry& e : subViews())
        if (e.className.endsWith(QStringLiteral("::") + className)) return &e;
    return nullptr;
}

bool isThemesClass(const QString& className)
{
    const SubViewEntry* e = entryForClass(className);
    return e && e->type == MainPage::SubViewType::Themes;
}

bool markupExists(const SubViewEntry& e)
{
    const QUrl url(e.qml);
    // QFile wants resource paths with a leading colon:
    // "qrc:/Velmora/Views/SubViews/WorldClocks.qml" is looked up as
    // ":/Velmora/Views/SubViews/WorldClocks.qml".
    if (url.scheme() == QLatin1String("qrc")) return QFile::exists(QLatin1Char(':') + url.path());
    return url.isLocalFile() && QFile::exists(url.toLocalFile());
}

// The view of a kind (not the clock faces, chosen by style): the first one whose markup exists.
const SubViewEntry* entryForType(MainPage::SubViewType type)
{
    if (type == MainPage::SubViewType::ClockView) return nullptr;
    const SubViewEntry* first = nullptr;
    for (const SubViewEntry& e : subViews()) {
        if (e.type != type) continue;
        if (markupExists(e)) return &e;
        // Kept as a fallback when no entry of the kind has markup. LoadViewOfClass and
        // ShowViewOfClass check the markup again and then do nothing.
        if (!first) first = &e;
    }
    return first;
}

ISubView* asSubView(QObject* o) { return dynamic_cast<ISubView*>(o); }

// The style is read on each call, so a changed preference takes effect the next time the main
// clock is requested.
QString mainClockClass()
{
    // Style1, and a style this version does not know, show the LED face.
    const bool led = !G::Prefs || AnalogClock::StyleKey(G::Prefs->ClockStyle).isEmpty();
    return led ? QStringLiteral("DigitalClockViewLed") : QStringLiteral("AnalogMainClock");
}

// The mouse's back button is the system back request.
class BackButtonFilter : public QObject {
public:
    // The page is the filter's parent and deletes it, so m_page stays valid for the filter's
    // lifetime.
    explicit BackButtonFilter(MainPage* page) : QObject(page), m_page(page) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::BackButton) {
            m_page->MainPage_BackRequested();
            // The press is consumed even when the page reports that it had nowhere to go back to.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainPage* m_page;
};

} // namespace

// A name already listed is updated in place and keeps its position, so it does not move ahead of
// others of its kind.
void MainPage::RegisterSubView(const QString& className, SubViewType type, const QUrl& qml)
{
    for (SubViewEntry& e : subViews()) {
        if (e.className == className) {
            e.type = type;
            e.qml = qml.toString();
            return;
        }
    }
    // A new view of a kind that has one already goes first: the latest registration wins.
    auto& views = subViews();
    // For a clock face, or a kind with no entry yet, nothing matches and the new entry goes to the
    // end. A second Themes view lands before ManageThemes, where entryForType tries it first.
    auto at = std::find_if(views.begin(), views.end(),
                           [type](const SubViewEntry& e) { return type != SubViewType::ClockView && e.type == type; });
    views.insert(at, {className, type, qml.toString()});
}

QQuickItem* MainPage::SubViewContainer() const { return qobject_cast<QQuickItem*>(Element(QStringLiteral("SubViewContainer"))); }

// inherits() also accepts base classes, so an unlisted class derived from a listed view gets that
// view's kind. The first match in list order decides.
MainPage::SubViewType MainPage::GetViewType(QObject* element)
{
    if (!element) return SubViewType::Unknown;
    for (const SubViewEntry& e : subViews())
        if (element->inherits(e.className.toLatin1().constData())) return e.type;
    return SubViewType::Unknown;
}

// Runs when a new view reports that it has loaded; until then the fields still describe the
// previous view. With several sub-views in the container, the last one counts.
void MainPage::SetCurrentViewType()
{
    QQuickItem* container = SubViewContainer();
    if (!container) return;
    for (QQuickItem* child : container->childItems()) {
        if (asSubView(child)) {
            _currentSubView = child;
            _currentSubViewType = GetViewType(child);
        }
    }
}

ISubView* MainPage::CurrentSubView() const
{
    QQuickItem* view = _currentSubView;
    // _currentSubView can still name a view that onUnloadCompleted has taken out of the container,
    // so its parent is checked before it is handed out.
    if (!view || !view->parentItem() || view->parentItem() != SubViewContainer()) return nullptr;
    return asSubView(view);
}

void MainPage::LoadMainClock(bool force) { LoadViewOfClass(mainClockClass(), force); }

void MainPage::LoadView(SubViewType type, bool force)
{
    if (type == SubViewType::ClockView) return LoadMainClock(force);
    if (const SubViewEntry* e = entryForType(type)) LoadViewOfClass(e->className, force);
}

// Creates the view straight away, without fading out or removing what the container already holds;
// LoadView does the orderly switch.
void MainPage::ShowView(SubViewType type)
{
    if (type == SubViewType::ClockView) return ShowViewOfClass(mainClockClass());
    if (const SubViewEntry* e = entryForType(type)) ShowViewOfClass(e->className);
}

// Switches views in two stages: the current view is told to unload, and onUnloadCompleted then
// removes it and shows the pending class. Only an empty container gets its view directly.
void MainPage::LoadViewOfClass(const QString& requestedClass, bool force)
{
    ensureBackButtonFilter();
    ConnectMenuBar();
    const SubViewEntry* entry = entryForClass(requestedClass);
    if (!entry || !markupExists(*entry)) return; // not built yet: nothing visible happens
    // The full listed name is used from here on, since GetViewClassName returns that form and a
    // short name would never equal it.
    const QString className = entry->className;
    QQuickItem* container = SubViewContainer();
    if (!container) return;

    // A fade-out is running: the latest request is shown once it has completed.
    if (_unloadingView) {
        // If Alarms is fading out for Calendar and World Clocks is requested, the pending name is
        // overwritten and Calendar is never created.
        _pendingViewClass = className;
        if (isThemesClass(className) && !_themesStoppedForSwitch) {
            StopThemes();
            _themesStoppedForSwitch = true;
        }
        return;
    }
    if (container->childItems().isEmpty()) {
        ShowViewOfClass(className);
        return;
    }
    QQuickItem* current = nullptr;
    for (QQuickItem* child : container->childItems()) {
        if (asSubView(child)) {
            current = child;
            break;
        }
    }
    if (!current) return;
    if (GetViewClassName(current) == className && !force) return;

    // Both fields are set before UnLoadView, because the view may report completion within that
    // call, and onUnloadCompleted needs the pending name and clears the marker.
    _unloadingView = current;
    _pendingViewClass = className;
    auto* base = qobject_cast<SubViewBase*>(current);
    if (isThemesClass(className)) {
        StopThemes();
        _themesStoppedForSwitch = true;
    }
    // Without a SubViewBase there is no completion signal to wait for, so the view is removed at
    // once.
    if (!base) {
        onUnloadCompleted(current);
        return;
    }
    connect(base, &SubViewBase::UnLoadViewCompletedEvent, this, [this](QObject* sender) { onUnloadCompleted(sender); },
            Qt::SingleShotConnection);
    base->UnLoadView();
}

void MainPage::onUnloadCompleted(QObject* sender)
{
    auto* child = qobject_cast<QQuickItem*>(sender);
    const bool wasThemes = child && GetViewType(child) == SubViewType::Themes;
    // The view leaves the container now but is deleted later, as it may still be in the middle of
    // emitting the signal that led here.
    if (child) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    _unloadingView = nullptr;
    const QString next = _pendingViewClass;
    _pendingViewClass.clear();
    // Themes stopped for a request that a later one replaced start again, as when leaving them.
    const bool restartThemes = wasThemes || (_themesStoppedForSwitch && !isThemesClass(next));
    _themesStoppedForSwitch = false;
    if (!next.isEmpty()) ShowViewOfClass(next);
    if (restartThemes) [](MainPage* page) -> QCoro::Task<> { co_await page->StartThemes(); }(this);
}

QString MainPage::GetViewClassName(QObject* element)
{
    if (!element) return {};
    for (const SubViewEntry& e : subViews())
        if (element->inherits(e.className.toLatin1().constData())) return e.className;
    return {};
}

void MainPage::ShowViewOfClass(const QString& className)
{
    const SubViewEntry* entry = entryForClass(className);
    QQuickItem* container = SubViewContainer();
    QQmlEngine* engine = qmlEngine(this);
    if (!entry || !container || !engine || !markupExists(*entry)) return;

    // Creation is split so that parent, size and opacity are in place before completeCreate
    // finishes the bindings and runs the completion handlers.
    QQmlComponent component(engine, QUrl(entry->qml));
    QObject* created = component.beginCreate(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(created);
    auto* view = qobject_cast<SubViewBase*>(created);
    if (!item || !view) {
        qWarning("Sub view %s: %s", qPrintable(entry->className), qPrintable(component.errorString()));
        delete created;
        return;
    }
    item->setParentItem(container);
    item->setSize(container->size());
    // The item is the context object of both connections, so they end with it and a later resize
    // of the container cannot reach a deleted view.
    connect(container, &QQuickItem::widthChanged, item, [item, container] { item->setWidth(container->width()); });
    connect(container, &QQuickItem::heightChanged, item, [item, container] { item->setHeight(container->height()); });
    item->setOpacity(0.0);
    component.completeCreate();

    // The signals are connected before LoadView below, so one emitted during that call is not
    // missed.
    connect(view, &SubViewBase::LoadViewCompletedEvent, this, [this](QObject*) { SetCurrentViewType(); });
    connect(view, &SubViewBase::CloseViewEvent, this, [this](QObject*, const SubViewEventArgs& args) {
        if (MainMenuBar* bar = MenuBarControl()) bar->SetActiveButtonStyle(QStringLiteral("Home"), false);
        LoadMainClock(false);
        // Leaving the settings also forces a weather reload, which does not wait for the clock
        // face to finish loading.
        if (args.GetSubViewType() == SubViewType::Settings)
            [](MainPage* page) -> QCoro::Task<> { co_await page->menuBar().ReloadWeather(true); }(this);
    });
    connect(view, &SubViewBase::RefreshDependentData, this, [this](QObject*, const SubViewEventArgs& args) {
        if (args.GetSubViewType() == SubViewType::Alarms) LoadNextAlarmForDisplay();
    });
    view->LoadView(GetViewType(item));
}

// ---- Keys and back -----------------------------------------------------------------------------

void MainPage::CoreWindow_KeyDown(int key, int modifiers)
{
    if (key == Qt::Key_Control) _isCtrlKeyPressed = true;
    // Ctrl is read from the event itself, so a Ctrl released outside the window cannot stick.
    if (key == Qt::Key_S && (modifiers & Qt::ControlModifier) && _currentSubViewType == SubViewType::Settings) {
        // The kind can still say Settings while the view is already out of the container, hence
        // the null check.
        if (ISubView* view = CurrentSubView()) [](ISubView* v) -> QCoro::Task<> { co_await v->Save(); }(view);
    }
    if (key == Qt::Key_Left && (modifiers & Qt::AltModifier)) MainPage_BackRequested();
}

void MainPage::CoreWindow_KeyUp(int key, int /*modifiers*/)
{
    if (key == Qt::Key_Control) _isCtrlKeyPressed = false;
}

void MainPage::RootGrid_KeyDown(int key, int /*modifiers*/)
{
    if (key != Qt::Key_Escape) return;
    QQuickWindow* w = window();
    if (w && w->visibility() == QWindow::FullScreen) {
        w->showNormal();
        UpdateFullScreenButtonContent();
    }
}

// Returns false only on the clock face, where there is nothing to go back to. An open popup in
// Alarms or Calendar takes the first request, and the next one leads to the clock.
bool MainPage::MainPage_BackRequested()
{
    if (_currentSubViewType == SubViewType::ClockView) return false;
    // While a switch is past its fade-out the current view is gone: straight on to the clock face.
    if (_currentSubViewType == SubViewType::Alarms || _currentSubViewType == SubViewType::Calendar) {
        ISubView* view = CurrentSubView();
        if (view && view->CloseSubPopup()) return true;
    }
    if (MainMenuBar* bar = MenuBarControl()) bar->SetActiveButtonStyle(QStringLiteral("Home"), false);
    LoadMainClock(false);
    return true;
}

// Called on every view load, because the page may not have a window at first. If the page has
// moved to another window, the one filter object moves with it.
void MainPage::ensureBackButtonFilter()
{
    QQuickWindow* w = window();
    if (!w || _backFilterWindow == w) return;
    if (!_backFilter) _backFilter = new BackButtonFilter(this);
    if (_backFilterWindow) _backFilterWindow->removeEventFilter(_backFilter);
    w->installEventFilter(_backFilter);
    _backFilterWindow = w;
}
