import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The settings view. The code-behind (AppSettings) fills every named control on load and reads
// them back on save; the markup only lays them out.
AppSettingsBase {
    id: root
    objectName: "ContentGrid"
    anchors.fill: parent

    component SectionTitle: Label {
        Layout.fillWidth: true
        Layout.topMargin: 14
        color: "white"
        font.pixelSize: 18
        font.weight: Font.Light
    }
    component FieldLabel: Label {
        Layout.fillWidth: true
        color: "#CFCFCF"
        wrapMode: Text.WordWrap
    }
    component ErrorText: Label {
        Layout.fillWidth: true
        visible: false
        color: "#FF8C00"
        wrapMode: Text.WordWrap
    }

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: outer; anchors.margins: 24 } },
            State { name: "VisualStateMin1"; when: root.width < 548
                PropertyChanges { target: outer; anchors.margins: 8 } }
        ]
    }

    Rectangle { anchors.fill: parent; color: "#E0101010" }

    ColumnLayout {
        id: outer
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        SubViewHeader {
            id: header
            objectName: "Header"
            Layout.fillWidth: true
            headerTitle: root.text("LblSettingsTitle", "Settings")
            showActionButton: true
            actionButtonTitle: root.text("BtnSaveSettings", "Save settings")
            actionButtonIcon: "\u2713"
        }

        Flickable {
            id: settingsScroller
            objectName: "SettingsScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentWidth: width
            contentHeight: form.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

            ColumnLayout {
                id: form
                width: Math.min(settingsScroller.width - 16, 720)
                spacing: 6

                // ---- clock ----
                SectionTitle { text: root.text("LblClockSettings", "Clock") }
                FieldLabel { text: root.text("LblTimeFormat", "Time format") }
                RowLayout {
                    RadioButton { id: rbTwelveHour; objectName: "RbTwelveHour"; text: root.text("LblTwelveHour", "12-hour") }
                    RadioButton { id: rbTwentyFour; objectName: "RbTwentyFour"; text: root.text("LblTwentyFourHour", "24-hour") }
                }
                Switch { id: tsShowSeconds; objectName: "TsShowSeconds"; text: root.text("LblShowSeconds", "Show seconds") }
                Switch { id: tsShowFullDate; objectName: "TsShowFullDate"; text: root.text("LblShowFullDate", "Show the full date") }
                FieldLabel { text: root.text("LblForegroundColor", "Clock colour") }
                ComboBox { id: cmbForegroundColor; objectName: "CmbForegroundColor"; Layout.preferredWidth: 260 }
                FieldLabel { text: root.text("LblForegroundOpacity", "Clock opacity") }
                Slider { id: sliderForegroundOpacity; objectName: "SliderForegroundOpacity"; Layout.fillWidth: true; from: 0.1; to: 1; stepSize: 0.05 }
                FieldLabel { text: root.text("LblBackgroundOpacity", "Background picture opacity") }
                Slider { id: sliderBackgroundOpacity; objectName: "SliderBackgroundOpacity"; Layout.fillWidth: true; from: 0; to: 1; stepSize: 0.05 }
                FieldLabel { text: root.text("LblImageChangeDelay", "Seconds between background pictures") }
                NumericUpDown { id: nudImageChangeDelay; objectName: "NudImageChangeDelay"; minValue: 1; maxValue: 3600; increment: 5 }

                // ---- weather ----
                SectionTitle { text: root.text("LblWeatherSettings", "Weather") }
                RowLayout {
                    RadioButton { id: rbUSUnits; objectName: "RbUSUnits"; text: root.text("LblUSUnits", "US (°F)") }
                    RadioButton { id: rbMetricUnits; objectName: "RbMetricUnits"; text: root.text("LblMetricUnits", "Metric (°C)") }
                }
                Switch { id: tsShowWeather; objectName: "TsShowWeather"; text: root.text("LblShowWeather", "Show the weather") }
                FieldLabel { text: root.text("LblWeatherIconColor", "Weather icon colour") }
                ComboBox { id: cmbWeatherIconColor; objectName: "CmbWeatherIconColor"; Layout.preferredWidth: 260 }

                // ---- alarms ----
                SectionTitle { text: root.text("LblAlarmSettings", "Alarms") }
                Switch { id: tsFadeInVolume; objectName: "TsFadeInVolume"; text: root.text("LblFadeInVolume", "Fade the alarm sound in") }
                FieldLabel { text: root.text("LblFadeInDuration", "Seconds to full volume") }
                NumericUpDown { id: nudAlarmVolumeFadeInDuration; objectName: "NudAlarmVolumeFadeInDuration"; minValue: 1; maxValue: 600; increment: 5 }
                Switch { id: tsIsAutoDismissEnabled; objectName: "TsIsAutoDismissEnabled"; text: root.text("LblAutoDismiss", "Dismiss a ringing alarm by itself") }
                FieldLabel { text: root.text("LblAutoDismissAfter", "Seconds before it is dismissed") }
                NumericUpDown {
                    id: nudDismissAlarmAfterDuration
                    objectName: "NudDismissAlarmAfterDuration"
                    minValue: 10; maxValue: 3600; increment: 10
                    enabled: tsIsAutoDismissEnabled.checked
                }

                // ---- sleep ----
                SectionTitle { text: root.text("LblSleepSettings", "Sleep") }
                FieldLabel { text: root.text("LblSleepInDuration", "Minutes until the sleep music fades out") }
                NumericUpDown { id: nudSleepInDuration; objectName: "NudSleepInDuration"; minValue: 1; maxValue: 240; increment: 5 }
                Switch { id: tsPlaySleepMusic; objectName: "TsPlaySleepMusic"; text: root.text("LblPlaySleepMusic", "Play music while falling asleep") }
                Switch { id: tsShuffleSleepMusic; objectName: "TsShuffleSleepMusic"; text: root.text("LblShuffleSleepMusic", "Shuffle the sleep music") }
                RowLayout {
                    RadioButton {
                        id: rbMusic; objectName: "RbMusic"; text: root.text("LblSleepToMusic", "Music playlist")
                        onToggled: if (checked) root.RbSleepToMusic_OnChecked()
                    }
                    RadioButton {
                        id: rbRadio; objectName: "RbRadio"; text: root.text("LblSleepToRadio", "Radio station")
                        onToggled: if (checked) root.RbSleepToRadio_OnChecked()
                    }
                }
                PlainTextComboBox { id: cmbSleepMusicPlaylist; objectName: "CmbSleepMusicPlaylist"; Layout.preferredWidth: 320; visible: false }
                PlainTextComboBox { id: cmbSleepRadioStation; objectName: "CmbSleepRadioStation"; Layout.preferredWidth: 320; visible: false }

                // ---- feeds ----
                SectionTitle { text: root.text("LblFeedSettings", "Feed ticker") }
                Switch {
                    id: tsShowFeeds; objectName: "TsShowFeeds"; text: root.text("LblShowFeeds", "Show feeds under the clock")
                    onToggled: root.TsShowFeeds_Toggled()
                }
                ColumnLayout {
                    id: optionsGrid
                    objectName: "OptionsGrid"
                    Layout.fillWidth: true
                    spacing: 6
                    FieldLabel { text: root.text("LblFeedType", "Feed") }
                    ComboBox {
                        id: cmbFeedType
                        objectName: "CmbFeedType"
                        Layout.preferredWidth: 260
                        model: [root.text("LblFeedTypeNews", "News headlines"), root.text("LblFeedTypeCustom", "Custom feed"),
                                root.text("LblFeedTypeSocial", "Facebook wall")]
                        onActivated: root.CmbFeedType_SelectionChanged()
                    }
                    ColumnLayout {
                        id: builtInRSSFeedGrid
                        objectName: "BuiltInRSSFeedGrid"
                        Layout.fillWidth: true
                        visible: false
                        FieldLabel { text: root.text("LblNewsCategory", "News category") }
                        ComboBox { id: cmbRSSFeedCategories; objectName: "CmbRSSFeedCategories"; Layout.preferredWidth: 260 }
                    }
                    ColumnLayout {
                        id: customRSSFeedGrid
                        objectName: "CustomRSSFeedGrid"
                        Layout.fillWidth: true
                        visible: false
                        FieldLabel { text: root.text("LblCustomFeedUrl", "Feed address (RSS or Atom)") }
                        RowLayout {
                            Layout.fillWidth: true
                            TextField {
                                id: txtCustomFeedUrl
                                objectName: "TxtCustomFeedUrl"
                                Layout.fillWidth: true
                                placeholderText: "https://"
                                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
                            }
                            Button {
                                id: btnValidateCustomFeedUrl
                                objectName: "BtnValidateCustomFeedUrl"
                                text: root.text("BtnValidateFeed", "Check")
                                onClicked: root.BtnValidateCustomFeedUrl_Click()
                            }
                            BusyIndicator {
                                id: validationProgressRing
                                objectName: "ValidationProgressRing"
                                running: false
                                visible: running
                                Layout.preferredWidth: 32; Layout.preferredHeight: 32
                            }
                        }
                        Label { id: tbValidationMsg; objectName: "TbValidationMsg"; Layout.fillWidth: true; visible: false; wrapMode: Text.WordWrap }
                    }
                    ColumnLayout {
                        id: facebookFeedGrid
                        objectName: "FacebookFeedGrid"
                        Layout.fillWidth: true
                        visible: false
                        Button {
                            id: btnFacebook
                            objectName: "BtnFacebook"
                            enabled: FacebookLoginState.loginAvailable
                            onClicked: root.BtnFacebook_OnClick()
                        }
                        Label {
                            objectName: "TbLoginUnavailable"
                            Layout.fillWidth: true
                            visible: !FacebookLoginState.loginAvailable
                            text: FacebookLoginState.loginUnavailableReason
                            color: "#A8A8A8"
                            wrapMode: Text.WordWrap
                        }
                    }
                    FieldLabel { text: root.text("LblFeedChangeDelay", "Seconds between feed items") }
                    NumericUpDown { id: nudFeedChangeDelay; objectName: "NudFeedChangeDelay"; minValue: 1; maxValue: 600; increment: 5 }
                    FieldLabel { text: root.text("LblFeedRefreshInterval", "Minutes between feed reloads") }
                    NumericUpDown { id: nudFeedRefreshInterval; objectName: "NudFeedRefreshInterval"; minValue: 1; maxValue: 1440; increment: 5 }
                }

                // ---- home location ----
                SectionTitle { text: root.text("LblHomeLocation", "Home location") }
                FieldLabel { text: root.text("LblHomeCity", "City") }
                TextField { id: txtHomeCity; objectName: "TxtHomeCity"; Layout.preferredWidth: 320 }
                ErrorText { id: tbCityNameErrorMsg; objectName: "TbCityNameErrorMsg"; text: root.text("LblCityNameErrorMsg", "Enter the name of your city.") }
                FieldLabel { text: root.text("LblCountry", "Country") }
                PlainTextComboBox {
                    id: cmbCountries
                    objectName: "CmbCountries"
                    Layout.preferredWidth: 320
                    onActivated: root.CmbCountries_OnSelectionChanged()
                }
                ErrorText { id: tbCountryErrorMsg; objectName: "TbCountryErrorMsg"; text: root.text("LblCountryErrorMsg", "Choose your country.") }
                FieldLabel { text: root.text("LblTimeZone", "Time zone") }
                PlainTextComboBox { id: cmbTimeZones; objectName: "CmbTimeZones"; Layout.preferredWidth: 320 }
                ErrorText { id: tbTimeZoneErrorMsg; objectName: "TbTimeZoneErrorMsg"; text: root.text("LblTimeZoneErrorMsg", "Choose your time zone.") }
                Button {
                    id: btnSaveHomeLocation
                    objectName: "BtnSaveHomeLocation"
                    text: root.text("BtnSaveHomeLocation", "Save home location")
                    onClicked: root.SaveHomeLocation_OnClick()
                }

                // ---- reset ----
                SectionTitle { text: root.text("LblResetSettings", "Reset") }
                FieldLabel { text: root.text("LblResetSettingsInfo", "Every setting goes back to its default value, the home location included.") }
                Button {
                    id: btnResetSettings
                    objectName: "BtnResetSettings"
                    text: root.text("BtnResetSettings", "Reset all settings")
                    onClicked: root.ResetSettings_OnClick()
                }
            }
        }
    }

    Component.onCompleted: root.AppSettings_Loaded()
}
