import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The day dialog: the day's one-time alarms, a new-alarm button and a close button.
CalendarEventsContentDialogBase {
    id: root
    anchors.fill: parent

    Rectangle { anchors.fill: parent; color: "#B0000000" }
    MouseArea { anchors.fill: parent }
    ModalLayerMark {}

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 24, 520)
        height: Math.min(parent.height - 24, content.implicitHeight + 32)
        color: "#2B2B2B"
        border.color: "#4A4A4A"
        radius: 4

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10
            Label {
                id: tbDate
                objectName: "TbDate"
                Layout.fillWidth: true
                font.pixelSize: 20
                wrapMode: Text.WordWrap
                color: "white"
            }
            Label {
                id: tbNoEventsMsg
                objectName: "TbNoEventsMsg"
                visible: false
                color: "#B0B0B0"
                text: root.text("LblNoOneTimeAlarmsOnDay", "No one-time alarms on this day.")
            }
            ListView {
                id: alarmsListView
                objectName: "AlarmsListView"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 300)
                clip: true
                spacing: 4
                model: root.alarmRows
                delegate: Rectangle {
                    id: rowItem
                    required property var modelData
                    required property int index
                    objectName: "DayAlarmRow" + index
                    width: ListView.view.width
                    height: 52
                    color: "#353535"
                    radius: 3
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        spacing: 8
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            opacity: rowItem.modelData.opacity
                            Label { text: rowItem.modelData.displayTime; font.pixelSize: 18; color: "white" }
                            Label { text: rowItem.modelData.title; textFormat: Text.PlainText; color: "#C8C8C8"; elide: Text.ElideRight; Layout.fillWidth: true }
                        }
                        Switch {
                            objectName: "TsAlarmIsOn"
                            checked: rowItem.modelData.isOn
                            onToggled: root.TsAlarmIsOn_OnToggled(rowItem.index, checked)
                        }
                        ToolButton {
                            objectName: "BtnEditAlarm"
                            text: "\u270E"
                            onClicked: root.BtnEditAlarm_OnClick(rowItem.index)
                        }
                        ToolButton {
                            objectName: "BtnDeleteAlarm"
                            text: "\u2715"
                            onClicked: root.BtnDeleteAlarm_OnClick(rowItem.index)
                        }
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "PrimaryButton"
                    text: root.text("LblCalendarNewAlarm", "New alarm")
                    highlighted: true
                    onClicked: root.ContentDialog_PrimaryButtonClick()
                }
                Button {
                    objectName: "SecondaryButton"
                    text: root.text("LblCalendarClose", "Close")
                    onClicked: root.ContentDialog_SecondaryButtonClick()
                }
            }
        }
    }

    Component.onCompleted: root.CalendarEventsContentDialog_Loaded()
}
