import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The alarms list. The code-behind (ManageAlarms) loads the rows and handles every action.
ManageAlarmsBase {
    id: root
    objectName: "ContentGrid"
    anchors.fill: parent
    readonly property bool wide: width >= 548

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: listColumn; anchors.margins: 24 } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: listColumn; anchors.margins: 12 } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: listColumn; anchors.margins: 4 } }
        ]
    }

    Rectangle { anchors.fill: parent; color: "#E0101010" }

    ColumnLayout {
        id: listColumn
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        SubViewHeader {
            id: header
            objectName: "Header"
            Layout.fillWidth: true
            showSeparator: false
            headerTitle: root.text("LblAlarmsTitle", "Alarms")
            showActionButton: true
            actionButtonTitle: root.text("LblNewAlarm", "New alarm")
            actionButtonIcon: "+"
        }

        Separator { id: defaultAlarmStatusTopSeparator; objectName: "DefaultAlarmStatusTopSeparator"; Layout.fillWidth: true; visible: false }
        Label {
            id: tbDefaultAlarmStatusTextBlock
            objectName: "TbDefaultAlarmStatusTextBlock"
            property int fontWeight: Font.Normal
            property color foreground: "#CFCFCF"
            Layout.fillWidth: true
            visible: false
            wrapMode: Text.WordWrap
            font.weight: fontWeight
            color: foreground
            text: defaultAlarmStatusMsg.text
            QtObject { id: defaultAlarmStatusMsg; objectName: "DefaultAlarmStatusMsg"; property string text }
            TapHandler { onTapped: root.DefaultAlarmStatusLearnMore_OnTapped() }
        }
        Separator { id: defaultAlarmStatusBottomSeparator; objectName: "DefaultAlarmStatusBottomSeparator"; Layout.fillWidth: true; visible: false }

        Switch {
            id: tsAllAlarmsDisabled
            objectName: "TsAllAlarmsDisabled"
            // The label names the state the switch is in.
            text: checked ? root.text("LblAllAlarmsDisabled", "All alarms are off")
                          : root.text("LblAllAlarmsEnabled", "All alarms are on")
            onToggled: root.TsAllAlarmsDisabled_OnToggled(checked)
        }

        Label {
            objectName: "TbNoAlarms"
            visible: root.noAlarmsVisible
            text: root.text("LblNoAlarms", "No alarms yet.")
            color: "#A0A0A0"
            Layout.topMargin: 16
        }

        ListView {
            id: alarmsListView
            objectName: "AlarmsListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: root.alarmRows
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: rowItem
                required property var modelData
                required property int index
                objectName: "AlarmRow" + index
                width: ListView.view.width
                height: 84
                color: "#262626"
                radius: 3
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 6
                    spacing: 10
                    Image {
                        source: rowItem.modelData.typeIcon
                        Layout.preferredWidth: 32; Layout.preferredHeight: 32
                        sourceSize: Qt.size(64, 64)
                        opacity: rowItem.modelData.opacity
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        opacity: rowItem.modelData.opacity
                        Label {
                            text: rowItem.modelData.displayTime
                            font.pixelSize: 24
                            font.weight: Font.Light
                            color: "white"
                        }
                        Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            color: "#E0E0E0"
                            objectName: "AlarmTitle"
                            textFormat: Text.PlainText
                            text: rowItem.modelData.title
                        }
                        Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            color: "#A8A8A8"
                            font.pixelSize: 12
                            visible: rowItem.modelData.scheduleVisible && rowItem.modelData.displaySchedule !== ""
                            text: rowItem.modelData.displaySchedule
                        }
                    }
                    Image {
                        source: rowItem.modelData.stateImage
                        visible: root.wide
                        Layout.preferredWidth: 24; Layout.preferredHeight: 24
                        sourceSize: Qt.size(48, 48)
                    }
                    Switch {
                        objectName: "TsAlarmIsOn"
                        checked: rowItem.modelData.isOn
                        onToggled: root.TsAlarmIsOn_OnToggled(rowItem.index, checked)
                    }
                    ToolButton {
                        objectName: "BtnEditAlarm"
                        Layout.preferredWidth: 40
                        text: "\u270E"
                        font.pixelSize: 18
                        ToolTip.text: root.text("BtnEdit", "Edit")
                        ToolTip.visible: hovered
                        onClicked: root.BtnEditAlarm_OnClick(rowItem.index)
                    }
                    ToolButton {
                        objectName: "BtnDeleteAlarm"
                        Layout.preferredWidth: 40
                        text: "\u2715"
                        font.pixelSize: 16
                        ToolTip.text: root.text("BtnDelete", "Delete")
                        ToolTip.visible: hovered
                        onClicked: root.BtnDeleteAlarm_OnClick(rowItem.index)
                    }
                }
            }
        }
    }

    Item {
        id: addEditAlarmPopupGrid
        objectName: "AddEditAlarmPopupGrid"
        anchors.fill: parent
        visible: false
        z: 10
    }

    Component.onCompleted: root.ManageAlarms_Loaded()
}
