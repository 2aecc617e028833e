import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The menu bar: a full layout for wide windows and a small one (icons, with the next alarm and
// the weather on a second row) for narrow ones. Buttons carry a tag and a style name that the
// code-behind sets ("…MenuButtonActiveStyle" / "…MenuButtonInActiveStyle").
MainMenuBarBase {
    id: root
    objectName: "MainMenuBar"
    implicitHeight: topRow.height + (smallviewweatherandalarmsgrid.visible ? smallviewweatherandalarmsgrid.height : 0) + 1

    property bool smallView: width < 548
    property bool showLabels: width >= 720
    readonly property color accent: "#4FC3F7"
    readonly property color barColor: "#CC0E1116"
    readonly property color weatherIconColor: root.viewModel !== null ? root.viewModel.weatherIconColor : "white"

    component NavButton: AbstractButton {
        id: nav
        property string tag
        property string styleName
        property string iconName
        property bool showLabel: true
        readonly property bool active: styleName.indexOf("InActive") < 0 && styleName.length > 0
        implicitHeight: 48
        implicitWidth: contentItem.implicitWidth + 24
        hoverEnabled: true
        Accessible.name: text
        onClicked: root.MenubarButton_OnClick(nav)
        background: Rectangle {
            color: nav.down ? "#33FFFFFF" : (nav.hovered ? "#1FFFFFFF" : "transparent")
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 3
                color: root.accent
                visible: nav.active
            }
        }
        contentItem: Item {
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Row {
                anchors.centerIn: parent
                spacing: 8
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    source: nav.iconName.length ? root.iconsFolder + nav.iconName + ".svg" : ""
                    sourceSize: Qt.size(22, 22)
                    width: 22; height: 22
                    opacity: nav.active ? 1.0 : 0.75
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: nav.showLabel && nav.text.length > 0
                    text: nav.text
                    color: "white"
                    opacity: nav.active ? 1.0 : 0.75
                    font.pixelSize: 15
                }
            }
        }
    }

    Rectangle { anchors.fill: parent; color: root.barColor }

    RowLayout {
        id: topRow
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        spacing: 0

        Row {
            id: fullviewtopmenu
            objectName: "FullViewTopMenu"
            visible: !root.smallView
            Layout.fillHeight: true
            NavButton { id: btnfullviewhome; objectName: "BtnFullViewHome"; tag: "Home"; iconName: "home"; text: root.GetString("LblHome"); showLabel: root.showLabels; styleName: "FullViewMenuButtonActiveStyle" }
            NavButton { id: btnfullviewalarms; objectName: "BtnFullViewAlarms"; tag: "Alarms"; iconName: "alarms"; text: root.GetString("LblAlarms"); showLabel: root.showLabels; styleName: "FullViewMenuButtonInActiveStyle" }
            NavButton { id: btnfullviewcalendar; objectName: "BtnFullViewCalendar"; tag: "Calendar"; iconName: "calendar"; text: root.GetString("LblCalendar"); showLabel: root.showLabels; styleName: "FullViewMenuButtonInActiveStyle" }
            NavButton { id: btnfullviewworldclocks; objectName: "BtnFullViewWorldClocks"; tag: "WorldClocks"; iconName: "world"; text: root.GetString("LblWorldClocks"); showLabel: root.showLabels; styleName: "FullViewMenuButtonInActiveStyle" }
        }
        Row {
            id: smallviewtopmenu
            objectName: "SmallViewTopMenu"
            visible: root.smallView
            Layout.fillHeight: true
            NavButton { id: btnsmallviewhome; objectName: "BtnSmallViewHome"; tag: "Home"; iconName: "home"; text: root.GetString("LblHome"); showLabel: false; implicitWidth: 52; styleName: "SmallViewMenuButtonActiveStyle" }
            NavButton { id: btnsmallviewalarms; objectName: "BtnSmallViewAlarms"; tag: "Alarms"; iconName: "alarms"; text: root.GetString("LblAlarms"); showLabel: false; implicitWidth: 52; styleName: "SmallViewMenuButtonInActiveStyle" }
            NavButton { id: btnsmallviewcalendar; objectName: "BtnSmallViewCalendar"; tag: "Calendar"; iconName: "calendar"; text: root.GetString("LblCalendar"); showLabel: false; implicitWidth: 52; styleName: "SmallViewMenuButtonInActiveStyle" }
            NavButton { id: btnsmallviewworldclocks; objectName: "BtnSmallViewWorldClocks"; tag: "WorldClocks"; iconName: "world"; text: root.GetString("LblWorldClocks"); showLabel: false; implicitWidth: 52; styleName: "SmallViewMenuButtonInActiveStyle" }
        }

        Item { Layout.fillWidth: true }

        Row {
            id: fullviewnextalarms
            objectName: "FullViewNextAlarms"
            visible: !root.smallView
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
            Layout.rightMargin: 16
            Image { anchors.verticalCenter: parent.verticalCenter; source: root.iconsFolder + "alarms.svg"; sourceSize: Qt.size(18, 18); width: 18; height: 18; opacity: 0.8 }
            Text {
                id: tbfullviewnextalarm
                objectName: "TbFullViewNextAlarm"
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                opacity: 0.9
                font.pixelSize: 15
            }
            TapHandler { onTapped: root.NextAlarm_Tapped() }
        }
        Row {
            id: fullviewweather
            objectName: "FullViewWeather"
            visible: !root.smallView && root.viewModel !== null && root.viewModel.hasHomeWeather && root.viewModel.showWeather
            spacing: 6
            Layout.alignment: Qt.AlignVCenter
            Layout.rightMargin: 12
            Text { id: tbfullviewweathericoncode; objectName: "TbFullViewWeatherIconCode"; anchors.verticalCenter: parent.verticalCenter; color: root.weatherIconColor; font.family: root.weatherFontFamily; font.pixelSize: 22; text: root.viewModel ? root.viewModel.weatherIconCode : "" }
            Text { id: tbfullviewcurrenttemp; objectName: "TbFullViewCurrentTemp"; anchors.verticalCenter: parent.verticalCenter; color: "white"; font.pixelSize: 15; text: root.viewModel ? root.viewModel.currentTemp : "" }
        }
        Item {
            id: fullviewtorchgrid
            objectName: "FullViewTorchGrid"
            Layout.fillHeight: true
            implicitWidth: 48
            AbstractButton {
                id: torchbutton
                objectName: "TorchButton"
                anchors.fill: parent
                checkable: true
                hoverEnabled: true
                Accessible.name: root.GetString("LblTorch")
                onCheckedChanged: checked ? root.TorchToggleButton_OnChecked() : root.TorchToggleButton_OnUnchecked()
                background: Rectangle { color: torchbutton.checked ? "#66FFFFFF" : (torchbutton.hovered ? "#1FFFFFFF" : "transparent") }
                contentItem: Item {
                    Image { anchors.centerIn: parent; source: root.iconsFolder + "torch.svg"; sourceSize: Qt.size(22, 22); width: 22; height: 22 }
                }
            }
        }
        NavButton { id: fullviewdropdownmenubutton; objectName: "FullViewDropDownMenuButton"; visible: !root.smallView; tag: "Menu"; iconName: "menu"; text: root.GetString("LblMenu"); showLabel: false; implicitWidth: 52 }
        NavButton { id: smallviewdropdownmenubutton; objectName: "SmallViewDropDownMenuButton"; visible: root.smallView; tag: "Menu"; iconName: "menu"; text: root.GetString("LblMenu"); showLabel: false; implicitWidth: 52 }
    }

    // Small layout: the next alarm and the weather on their own row.
    Item {
        id: smallviewweatherandalarmsgrid
        objectName: "SmallViewWeatherAndAlarmsGrid"
        visible: root.smallView
        anchors { left: parent.left; right: parent.right; top: topRow.bottom }
        height: 30
        Row {
            id: smallviewnextalarms
            objectName: "SmallViewNextAlarms"
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 6
            Image { anchors.verticalCenter: parent.verticalCenter; source: root.iconsFolder + "alarms.svg"; sourceSize: Qt.size(14, 14); width: 14; height: 14; opacity: 0.8 }
            Text {
                id: tbsmallviewnextalarm
                objectName: "TbSmallViewNextAlarm"
                anchors.verticalCenter: parent.verticalCenter
                color: "white"
                opacity: 0.9
                font.pixelSize: 13
            }
            TapHandler { onTapped: root.NextAlarm_Tapped() }
        }
        Row {
            id: smallviewweather
            objectName: "SmallViewWeather"
            visible: root.viewModel !== null && root.viewModel.hasHomeWeather && root.viewModel.showWeather
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 4
            Text { id: tbsmallviewweathericoncode; objectName: "TbSmallViewWeatherIconCode"; anchors.verticalCenter: parent.verticalCenter; color: root.weatherIconColor; font.family: root.weatherFontFamily; font.pixelSize: 18; text: root.viewModel ? root.viewModel.weatherIconCode : "" }
            Text { id: tbsmallviewcurrenttemp; objectName: "TbSmallViewCurrentTemp"; anchors.verticalCenter: parent.verticalCenter; color: "white"; font.pixelSize: 13; text: root.viewModel ? root.viewModel.currentTemp : "" }
        }
    }

    Rectangle {
        id: rowsplitter
        objectName: "RowSplitter"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: "#33FFFFFF"
    }

    // Adaptive layouts by window width (labels from 720, full layout from 548).
    Item {
        id: visualstategroup
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin1024"; when: root.width >= 1024 },
            State { name: "VisualStateMin720"; when: root.width >= 720 && root.width < 1024 },
            State { name: "VisualStateMin548"; when: root.width >= 548 && root.width < 720 },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548 },
            State { name: "VisualStateMin1"; when: root.width < 328 }
        ]
    }
}
