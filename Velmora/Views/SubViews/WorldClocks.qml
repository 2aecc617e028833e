import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The world clocks. The code-behind (WorldClocks) and its view model load the clocks and
// handle every action; the rows bind to the clocks' display texts.
WorldClocksBase {
    id: root
    objectName: "ContentGrid"
    anchors.fill: parent
    // Wide: one line per clock; medium: two lines; narrow: the date is left out.
    property bool wide: true
    property bool narrow: false
    readonly property string notAvailable: "-NA-"

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: root; wide: true; narrow: false }
                PropertyChanges { target: column; anchors.margins: 24 } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: root; wide: false; narrow: false }
                PropertyChanges { target: column; anchors.margins: 12 } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: root; wide: false; narrow: true }
                PropertyChanges { target: column; anchors.margins: 4 } }
        ]
    }

    Rectangle { anchors.fill: parent; color: "#E0101010" }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 24
        spacing: 8

        SubViewHeader {
            id: header
            objectName: "Header"
            Layout.fillWidth: true
            showSeparator: true
            headerTitle: root.text("LblWorldClocksTitle", "World clocks")
            showActionButton: true
            actionButtonTitle: root.text("LblAddClock", "Add a clock")
            actionButtonIcon: "+"
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    id: tbHomeTime
                    objectName: "TbHomeTime"
                    text: root.viewModel ? root.viewModel.homeTime : ""
                    font.pixelSize: root.narrow ? 28 : 40
                    font.weight: Font.Light
                    color: "white"
                }
                Label {
                    id: tbHomeDate
                    objectName: "TbHomeDate"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: root.viewModel ? root.viewModel.homeDate : ""
                    color: "#C8C8C8"
                }
            }
            BusyIndicator {
                id: busyIndicator
                objectName: "BusyIndicator"
                running: root.viewModel !== null && root.viewModel.isBusy
                visible: running
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
            }
        }

        ListView {
            id: clocksListView
            objectName: "ClocksListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 4
            model: root.viewModel ? root.viewModel.clocks : []
            ScrollBar.vertical: ScrollBar {}
            delegate: Rectangle {
                id: rowItem
                required property var modelData
                required property int index
                objectName: "ClockRow" + index
                width: ListView.view.width
                height: root.wide ? 64 : 84
                color: "#262626"
                radius: 3

                GridLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 6
                    columns: root.wide ? 5 : 3
                    rowSpacing: 0
                    columnSpacing: 10

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.row: 0
                        Layout.column: 0
                        spacing: 0
                        Label {
                            objectName: "TbCityName"
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: rowItem.modelData.cityName
                            font.pixelSize: 16
                            color: "white"
                        }
                        Label {
                            objectName: "TbCurrentDate"
                            Layout.fillWidth: true
                            visible: !root.narrow
                            elide: Text.ElideRight
                            text: rowItem.modelData.currentDate
                            font.pixelSize: 12
                            color: "#A8A8A8"
                        }
                    }
                    Label {
                        objectName: "TbCurrentTime"
                        Layout.row: 0
                        Layout.column: 1
                        Layout.preferredWidth: root.wide ? Math.max(150, implicitWidth) : -1
                        text: rowItem.modelData.currentTime
                        font.pixelSize: root.wide ? 28 : 22
                        font.weight: Font.Light
                        color: "white"
                    }
                    Row {
                        Layout.row: root.wide ? 0 : 1
                        Layout.column: root.wide ? 2 : 0
                        Layout.preferredWidth: root.wide ? 100 : -1
                        spacing: 6
                        Text {
                            objectName: "TbWeatherIconCode"
                            anchors.verticalCenter: parent.verticalCenter
                            visible: text !== "" && text !== root.notAvailable
                            text: rowItem.modelData.weatherIconCode
                            font.family: root.weatherFontFamily
                            font.pixelSize: 22
                            color: "white"
                        }
                        Label {
                            objectName: "TbDisplayTemperature"
                            anchors.verticalCenter: parent.verticalCenter
                            text: rowItem.modelData.displayTemperature
                            color: "#E0E0E0"
                        }
                    }
                    Label {
                        objectName: "TbCurrencyExchange"
                        Layout.row: root.wide ? 0 : 1
                        Layout.column: root.wide ? 3 : 1
                        Layout.columnSpan: root.wide ? 1 : 2
                        Layout.fillWidth: !root.wide
                        Layout.preferredWidth: root.wide ? 220 : -1
                        elide: Text.ElideRight
                        text: rowItem.modelData.currencyExchange
                        color: "#C8C8C8"
                        font.pixelSize: 13
                    }
                    Row {
                        Layout.row: 0
                        Layout.column: root.wide ? 4 : 2
                        ToolButton {
                            objectName: "BtnEditClock"
                            text: "\u270E"
                            font.pixelSize: 18
                            ToolTip.text: root.text("BtnEditClock", "Edit")
                            ToolTip.visible: hovered
                            onClicked: root.BtnEditClock_OnClick(rowItem.modelData)
                        }
                        ToolButton {
                            objectName: "BtnDeleteClock"
                            text: "\u2715"
                            font.pixelSize: 16
                            ToolTip.text: root.text("BtnDeleteClock", "Delete")
                            ToolTip.visible: hovered
                            onClicked: root.BtnDeleteClock_OnClick(rowItem.modelData)
                        }
                    }
                }
            }
        }
    }

    Item {
        id: clockDialogHost
        objectName: "ClockDialogHost"
        anchors.fill: parent
        z: 10
    }

    Component.onCompleted: root.WorldClocks_Loaded()
}
