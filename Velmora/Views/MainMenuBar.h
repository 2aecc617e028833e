#pragma once
#include "AlarmOps/Interfaces/IMainMenuBar.h"
#include "AlarmOps/ViewModels/MenuBarViewModel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace AlarmOps::ViewModels { class MenuBarViewModel; }

// The menu bar along the top of the main page: navigation buttons (full and small layouts), the
// next-alarm text, the home weather and the torch toggle. It only raises events; the page acts.
class MainMenuBar : public QQuickItem, public AlarmOps::Interfaces::IMainMenuBar {
    Q_OBJECT
    QML_NAMED_ELEMENT(MainMenuBarBase)
    Q_PROPERTY(AlarmOps::ViewModels::MenuBarViewModel* viewModel READ ViewModel NOTIFY viewModelChanged)
    Q_PROPERTY(QString nextAlarmText READ NextAlarmTextShown NOTIFY nextAlarmChanged)
    Q_PROPERTY(QUrl iconsFolder READ IconsFolder CONSTANT)
    Q_PROPERTY(QString weatherFontFamily READ WeatherFontFamily CONSTANT)
public:
    explicit MainMenuBar(QQuickItem* parent = nullptr);
    ~MainMenuBar() override;

    // IMainMenuBar.
    QCoro::Task<> ReloadWeather(bool force) override;
    void ShowNextAlarm() override;

    Q_INVOKABLE void SetActiveButtonStyle(const QString& tag, bool raiseEvent);
    Q_INVOKABLE void ResetButtonStyles();
    Q_INVOKABLE void MenubarButton_OnClick(QObject* sender);
    Q_INVOKABLE void NextAlarm_Tapped();
    Q_INVOKABLE void TorchToggleButton_OnChecked();
    Q_INVOKABLE void TorchToggleButton_OnUnchecked();
    Q_INVOKABLE void SwitchOffTorchButton();
    Q_INVOKABLE QString GetString(const QString& key) const;

    // The next-alarm text: all disabled, none, a one-time alarm's display text alone, or a
    // repeating alarm's display text, a space and its schedule.
    static QString NextAlarmText(bool allAlarmsDisabled, const std::optional<QString>& displayText, bool isOneTime,
                                 const QString& displaySchedule);
    // That text for G::NextAlarm and the preferences now.
    static QString CurrentNextAlarmText();

    AlarmOps::ViewModels::MenuBarViewModel* ViewModel() const { return _viewModel.get(); }
    QString NextAlarmTextShown() const { return m_nextAlarmText; }
    static QUrl IconsFolder();
    static QString WeatherFontFamily();

signals:
    void HomeButtonClicked();
    void AlarmsButtonClicked();
    void CalendarButtonClicked();
    void WorldClocksButtonClicked();
    void MenuButtonClicked();
    void TorchSwitchedOn();
    void TorchSwitchedOff();
    void viewModelChanged();
    void nextAlarmChanged();

private:
    QObject* element(const QString& name) const;
    void setStyle(const char* button, const QString& style);
    std::shared_ptr<AlarmOps::ViewModels::MenuBarViewModel> _viewModel;
    QString m_nextAlarmText;
};
