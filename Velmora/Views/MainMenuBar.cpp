/*
 * Finds the bar's buttons and texts in the markup by object name and fills or restyles them, while
 * taps leave the bar as signals. A click is identified by the sender's tag property; it moves the
 * active style to the matching pair of full and small buttons and then emits the signal for that
 * tag. The next-alarm text is rebuilt from G::NextAlarm and G::Prefs on every ShowNextAlarm, so
 * both must be current before that call. The weather view model is created asynchronously and
 * replaced as a whole.
 */
#include "Velmora/Views/MainMenuBar.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/ViewModels/MenuBarViewModel.h"
#include "Platform/AppData.h"
#include "Velmora/Views/CustomControls/WeatherFont.h"


#include <QUrl>

using AlarmOps::Models::C;
using AlarmOps::ViewModels::MenuBarViewModel;

namespace {
// These must match the object names in the markup. The Menu button is not listed because
// SetActiveButtonStyle gives it no active style to reset.
const char* const kFullButtons[] = {"BtnFullViewHome", "BtnFullViewAlarms", "BtnFullViewCalendar", "BtnFullViewWorldClocks"};
const char* const kSmallButtons[] = {"BtnSmallViewHome", "BtnSmallViewAlarms", "BtnSmallViewCalendar",
                                     "BtnSmallViewWorldClocks"};
} // namespace

MainMenuBar::MainMenuBar(QQuickItem* parent) : QQuickItem(parent) {}

MainMenuBar::~MainMenuBar() = default;


QUrl MainMenuBar::IconsFolder()
{
    return QUrl::fromLocalFile(Platform::AppData::AssetsFolder() + QStringLiteral("/Icons/"));
}

QString MainMenuBar::WeatherFontFamily() { return WeatherFont::Family(); }

QObject* MainMenuBar::element(const QString& name) const { return findChild<QObject*>(name); }

void MainMenuBar::setStyle(const char* button, const QString& style)
{
    if (QObject* b = element(QLatin1String(button))) b->setProperty("styleName", style);
}

QCoro::Task<> MainMenuBar::ReloadWeather(bool force)
{
    auto vm = co_await MenuBarViewModel::CreateAsync(G::Prefs, force);
    // The previous view model stays in place until the new one is complete. If creation throws,
    // this line and the signal are skipped and the awaiting caller gets the exception.
    _viewModel = vm;
    emit viewModelChanged();
}

QString MainMenuBar::NextAlarmText(bool allAlarmsDisabled, const std::optional<QString>& displayText, bool isOneTime,
                                   const QString& displaySchedule)
{
    // This test has to come first: CurrentNextAlarmText passes no display text when all alarms are
    // disabled, which would otherwise read as "no alarms".
    if (allAlarmsDisabled) return G::ResLoader().GetString(QStringLiteral("LblAllAlarmsDisabled"));
    if (!displayText) return G::ResLoader().GetString(QStringLiteral("LblNoAlarms"));
    if (isOneTime) return *displayText;
    return *displayText + QLatin1Char(' ') + displaySchedule;
}

QString MainMenuBar::CurrentNextAlarmText()
{
    const bool allDisabled = G::Prefs && G::Prefs->AllAlarmsDisabled;
    using AlarmOps::Models::Enums::AlarmRecurrenceType;
    std::optional<AlarmOps::Models::Alarm> next;
    if (G::NextAlarm) next = *G::NextAlarm;
    const std::optional<QString> display =
        allDisabled ? std::optional<QString>() : AlarmOps::AlarmClockOps::GetAlarmDateTimeInDisplayFormat(next);
    QString schedule;
    if (next) {
        schedule = next->DisplaySchedule;
        // A schedule text stored with the alarm wins; it is worked out only when that text is
        // empty.
        if (schedule.isEmpty()) schedule = AlarmOps::AlarmClockOps::GetAlarmDisplaySchedule(*next);
    }
    return NextAlarmText(allDisabled, display, next && next->RecurrenceType == AlarmRecurrenceType::OneTime, schedule);
}

void MainMenuBar::ShowNextAlarm()
{
    const QString text = CurrentNextAlarmText();
    for (const char* name : {"TbFullViewNextAlarm", "TbSmallViewNextAlarm"})
        if (QObject* tb = element(QLatin1String(name))) tb->setProperty("text", text);
    // The two text elements are set on every call, but the signal goes out only when the text
    // differs from the last one.
    if (m_nextAlarmText != text) {
        m_nextAlarmText = text;
        emit nextAlarmChanged();
    }
}

void MainMenuBar::ResetButtonStyles()
{
    for (const char* b : kFullButtons) setStyle(b, C::FullViewMenuBarInActiveButtonStyle);
    for (const char* b : kSmallButtons) setStyle(b, C::SmallViewMenuBarInActiveButtonStyle);
}

void MainMenuBar::SetActiveButtonStyle(const QString& tag, bool raiseEvent)
{
    const QString full = C::FullViewMenuBarActiveButtonStyle;
    const QString small = C::SmallViewMenuBarActiveButtonStyle;
    // Menu keeps the current highlight. Any other tag clears it first, so an unknown tag leaves no
    // button active and emits nothing.
    if (tag != QStringLiteral("Menu")) ResetButtonStyles();
    if (tag == QStringLiteral("Home")) {
        setStyle("BtnFullViewHome", full);
        setStyle("BtnSmallViewHome", small);
        // With raiseEvent false only the styles change, which lets a caller mark a view as active
        // without asking for navigation.
        if (raiseEvent) emit HomeButtonClicked();
    } else if (tag == QStringLiteral("Alarms")) {
        setStyle("BtnFullViewAlarms", full);
        setStyle("BtnSmallViewAlarms", small);
        if (raiseEvent) emit AlarmsButtonClicked();
    } else if (tag == QStringLiteral("Calendar")) {
        setStyle("BtnFullViewCalendar", full);
        setStyle("BtnSmallViewCalendar", small);
        if (raiseEvent) emit CalendarButtonClicked();
    } else if (tag == QStringLiteral("WorldClocks")) {
        setStyle("BtnFullViewWorldClocks", full);
        setStyle("BtnSmallViewWorldClocks", small);
        if (raiseEvent) emit WorldClocksButtonClicked();
    } else if (tag == QStringLiteral("Menu")) {
        if (raiseEvent) emit MenuButtonClicked();
    }
}

void MainMenuBar::MenubarButton_OnClick(QObject* sender)
{
    if (!sender) return;
    const QString tag = sender->property("tag").toString();
    // A sender without a tag property yields an empty string here and is ignored.
    if (!tag.isEmpty()) SetActiveButtonStyle(tag, true);
}

void MainMenuBar::NextAlarm_Tapped() { SetActiveButtonStyle(QStringLiteral("Alarms"), true); }

void MainMenuBar::TorchToggleButton_OnChecked() { emit TorchSwitchedOn(); }

void MainMenuBar::TorchToggleButton_OnUnchecked() { emit TorchSwitchedOff(); }

void MainMenuBar::SwitchOffTorchButton()
{
    // Unchecking raises TorchSwitchedOff through the markup's handler when it was on.
    if (QObject* torch = element(QStringLiteral("TorchButton"))) torch->setProperty("checked", false);
}

QString MainMenuBar::GetString(const QString& key) const { return G::ResLoader().GetString(key); }
