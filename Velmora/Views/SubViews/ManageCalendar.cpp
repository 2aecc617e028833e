/*
 * Builds the month calendar in code, works out the marks of its days and runs the pop-up for a day
 * or an alarm. ManageCalendar_Loaded fills _allFutureOneTimeAlarms and then builds the calendar;
 * the day marks are read from that list, so a reload has to come before a rebuild. Picking a day
 * opens the day dialog in the pop-up grid, and its signals lead on to the alarm editor. Dialog and
 * editor share that grid, which is emptied before either is opened, so one replaces the other.
 */
#include "Velmora/Views/SubViews/ManageCalendar.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "Platform/Clock.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"
#include "Velmora/Views/SubViews/Modals/CalendarEventsContentDialog.h"

#include <QQmlComponent>
#include <QQmlEngine>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace Velmora::Views::SubViews {

namespace {
const QColor kDarkGreen(0x00, 0x64, 0x00);
const QColor kDarkGray(0xA9, 0xA9, 0xA9);
} // namespace

ManageCalendar::ManageCalendar(QQuickItem* parent) : SubViewBase(parent) {}

void ManageCalendar::componentComplete()
{
    SubViewBase::componentComplete();
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("Header")))
        connect(header, &SubViewHeader::CloseClicked, this, &SubViewBase::CloseView);
}

QString ManageCalendar::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

void ManageCalendar::ManageCalendar_Loaded()
{
    _allFutureOneTimeAlarms = AlarmClockOps::GetAllFutureOneTimeAlarms();
    InitializeCalendarView();
}

void ManageCalendar::LoadAllFutureOneTimeAlarms(bool refreshDependents)
{
    _allFutureOneTimeAlarms = AlarmClockOps::GetAllFutureOneTimeAlarms();
    // The next alarm is replaced before the event goes out, so listeners that read G::NextAlarm
    // see the new value. It becomes null when no alarm is left.
    if (refreshDependents) {
        auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
        G::NextAlarm = next ? std::make_shared<Alarm>(*next) : nullptr;
        InvokeRefreshDataEvent();
    }
}

void ManageCalendar::InitializeCalendarView()
{
    if (_calendarView) {
        // Detaching takes the old calendar off the screen at once, while deleteLater leaves the
        // object alive until control is back in the event loop, in case one of its own handlers
        // led here.
        disconnect(_calendarView, nullptr, this, nullptr);
        _calendarView->setParentItem(nullptr);
        _calendarView->deleteLater();
        _calendarView = nullptr;
    }
    auto* container = findChild<QQuickItem*>(QStringLiteral("CalendarContainerGrid"));
    if (!container) return;
    // childItems() returns a copy of the list, so detaching children inside the loop does not
    // upset the iteration.
    for (QQuickItem* child : container->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    auto* component = property("calendarViewComponent").value<QQmlComponent*>();
    if (!component) return;
    const QDateTime now = Platform::Clock::Current().Now();
    // beginCreate leaves the object unfinished, so the properties set below are in place before
    // completeCreate runs the markup's completion handlers.
    QObject* obj = component->beginCreate(qmlContext(this));
    auto* calendar = qobject_cast<QQuickItem*>(obj);
    if (!calendar) {
        delete obj;
        return;
    }
    calendar->setObjectName(QStringLiteral("CalendarView"));
    calendar->setProperty("host", QVariant::fromValue<QObject*>(this));
    // With today at 15 June 2025 the calendar runs from 16 May 2025 to 15 June 2030.
    calendar->setProperty("minDate", now.addDays(-30).date());
    calendar->setProperty("maxDate", now.addYears(5).date());
    calendar->setProperty("isTodayHighlighted", true);
    calendar->setProperty("today", now.date());
    calendar->setProperty("maxWidth", 728);
    calendar->setProperty("maxHeight", 720);
    // The parent item places the calendar on screen; the QObject parent owns it, so it is
    // destroyed with the container.
    calendar->setParentItem(container);
    calendar->setParent(container);
    component->completeCreate();
    _calendarView = calendar;
    emit CalendarRebuilt();
}

// With now at 10 June 14:30, 9 June is blacked out, 10 June has no marks, and 11 June gets one
// colour per alarm of that date, in list order. An invalid date gives an item without marks.
ManageCalendar::DayItem ManageCalendar::CalendarView_DayItemChanging(const QDate& day) const
{
    DayItem item;
    if (!day.isValid()) return item;
    const QDateTime now = Platform::Clock::Current().Now();
    // Phase 1: days before today are blacked out.
    item.IsBlackout = day < now.date();
    // Phase 2: days at or after now (the day's midnight, so never today) carry the alarms' bars.
    const QDateTime dayStart(day, QTime(0, 0));
    if (dayStart >= now && !_allFutureOneTimeAlarms.isEmpty()) {
        for (const Alarm& a : _allFutureOneTimeAlarms)
            if (a.TimeOfDay.date() == day) item.DensityColors << (a.IsOn ? kDarkGreen : kDarkGray);
    }
    return item;
}

// Months count from 1, as QDate expects. Colours are passed as text, "#006400" for an alarm that
// is on and "#a9a9a9" for one that is off.
QVariantMap ManageCalendar::dayItem(int year, int month, int day) const
{
    const DayItem item = CalendarView_DayItemChanging(QDate(year, month, day));
    QStringList colors;
    for (const QColor& c : item.DensityColors) colors << c.name();
    return {{QStringLiteral("isBlackout"), item.IsBlackout}, {QStringLiteral("densityColors"), colors}};
}

// Blacked-out days are ignored, but today can be opened although it carries no bars.
void ManageCalendar::CalendarView_OnSelectedDatesChanged(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid() || CalendarView_DayItemChanging(date).IsBlackout) return;
    const QDateTime dayStart(date, QTime(0, 0));
    CloseSubPopup();
    QQuickItem* grid = popupGrid();
    if (!grid) return;
    auto* dialog = Modals::CalendarEventsContentDialog::Create(grid, dayStart);
    if (!dialog) return;
    using Dialog = Modals::CalendarEventsContentDialog;
    // The list is reloaded before the rebuild because the new day cells take their marks from it.
    connect(dialog, &Dialog::RefreshDataEvent, this, [this] {
        InvokeRefreshDataEvent();
        LoadAllFutureOneTimeAlarms(true);
        InitializeCalendarView();
    });
    // The dialog is the sender of this signal, so it is deleted later rather than inside its own
    // emission.
    connect(dialog, &Dialog::Closed, this, [this, dialog] {
        dialog->setParentItem(nullptr);
        dialog->deleteLater();
        clearPopup(true);
    });
    // An empty id with the day's midnight asks for a new alarm on that day; editing passes the
    // alarm's id instead.
    connect(dialog, &Dialog::NewCalendarEventClicked, this,
            [this, dayStart] { ShowAddEditAlarmPopup(QString(), true, dayStart); });
    connect(dialog, &Dialog::EditAlarmClicked, this,
            [this](const QString& id) { ShowAddEditAlarmPopup(id, false, Platform::Clock::Current().Now()); });
    grid->setVisible(true);
}

// With collapse false the grid's visibility is left alone, which suits callers that fill it again
// straight away.
void ManageCalendar::clearPopup(bool collapse)
{
    QQuickItem* grid = popupGrid();
    if (!grid) return;
    for (QQuickItem* child : grid->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
    if (collapse) grid->setVisible(false);
}

void ManageCalendar::ShowAddEditAlarmPopup(const QString& alarmId, bool isNewCalendarEvent,
                                           const QDateTime& newCalendarEventDate)
{
    CloseSubPopup();
    QQuickItem* grid = popupGrid();
    if (!grid) return;
    auto* editor = Modals::AddEditAlarm::Create(grid, alarmId, isNewCalendarEvent, newCalendarEventDate);
    if (!editor) return;
    connect(editor, &Modals::AddEditAlarm::SaveButtonClicked, this, [this](const Alarm&) {
        clearPopup(true);
        LoadAllFutureOneTimeAlarms(true);
        InitializeCalendarView();
    });
    connect(editor, &Modals::AddEditAlarm::CancelButtonClicked, this, [this] { clearPopup(true); });
    grid->setVisible(true);
}

// Returns true if there was something to close and false if the grid was missing or already empty.
bool ManageCalendar::CloseSubPopup()
{
    QQuickItem* grid = popupGrid();
    if (!grid || grid->childItems().isEmpty()) return false;
    clearPopup(false);
    return true;
}

// Finds the editor among the grid's children, so it returns null as soon as clearPopup has
// detached the editor, even while that object still awaits deletion.
Modals::AddEditAlarm* ManageCalendar::OpenEditor() const
{
    QQuickItem* grid = popupGrid();
    if (!grid) return nullptr;
    for (QQuickItem* child : grid->childItems())
        if (auto* e = qobject_cast<Modals::AddEditAlarm*>(child)) return e;
    return nullptr;
}

Modals::CalendarEventsContentDialog* ManageCalendar::OpenDayDialog() const
{
    QQuickItem* grid = popupGrid();
    if (!grid) return nullptr;
    for (QQuickItem* child : grid->childItems())
        if (auto* d = qobject_cast<Modals::CalendarEventsContentDialog*>(child)) return d;
    return nullptr;
}

} // namespace Velmora::Views::SubViews
