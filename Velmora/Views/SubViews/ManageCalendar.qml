import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The calendar view. The code-behind (ManageCalendar) builds the calendar from
// calendarViewComponent into CalendarContainerGrid and rebuilds it after every change.
ManageCalendarBase {
    id: root
    objectName: "ContentGrid"
    anchors.fill: parent

    // A light month calendar on MonthGrid: past days blacked out, density bars per day.
    component CalendarView: Rectangle {
        id: cal
        property QtObject host: null
        property date minDate
        property date maxDate
        property date today
        property bool isTodayHighlighted: true
        property real maxWidth: 728
        property real maxHeight: 720
        property int shownMonth: today.getMonth()     // 0..11
        property int shownYear: today.getFullYear()
        readonly property int monthIndex: shownYear * 12 + shownMonth
        readonly property bool canGoBack: monthIndex > minDate.getFullYear() * 12 + minDate.getMonth()
        readonly property bool canGoForward: monthIndex < maxDate.getFullYear() * 12 + maxDate.getMonth()
        signal selectedDatesChanged(int year, int month, int day)
        function step(n) {
            var m = monthIndex + n
            shownYear = Math.floor(m / 12)
            shownMonth = m % 12
        }
        anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
        width: parent ? Math.min(parent.width, maxWidth) : maxWidth
        height: parent ? Math.min(parent.height, maxHeight) : maxHeight
        color: "#F7F7F7"
        radius: 2

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 8
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Label {
                    objectName: "CalendarMonthTitle"
                    Layout.fillWidth: true
                    text: Qt.locale().standaloneMonthName(cal.shownMonth) + " " + cal.shownYear
                    color: "#202020"
                    font.pixelSize: 20
                }
                ToolButton {
                    objectName: "CalendarPreviousMonth"
                    enabled: cal.canGoBack
                    onClicked: cal.step(-1)
                    contentItem: Text {
                        text: "\u2039"
                        font.pixelSize: 28
                        color: parent.enabled ? "#202020" : "#C0C0C0"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                ToolButton {
                    objectName: "CalendarNextMonth"
                    enabled: cal.canGoForward
                    onClicked: cal.step(1)
                    contentItem: Text {
                        text: "\u203A"
                        font.pixelSize: 28
                        color: parent.enabled ? "#202020" : "#C0C0C0"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
                locale: grid.locale
                delegate: Label {
                    required property string shortName
                    text: shortName
                    color: "#505050"
                    horizontalAlignment: Text.AlignHCenter
                }
            }
            MonthGrid {
                id: grid
                Layout.fillWidth: true
                Layout.fillHeight: true
                month: cal.shownMonth
                year: cal.shownYear
                spacing: 2
                delegate: Rectangle {
                    id: cell
                    readonly property int cellYear: model.year
                    readonly property int cellMonth: model.month + 1
                    readonly property int cellDay: model.day
                    readonly property var info: cal.host ? cal.host.dayItem(cellYear, cellMonth, cellDay)
                                                         : ({isBlackout: false, densityColors: []})
                    readonly property bool isBlackout: info.isBlackout
                    readonly property var densityColors: info.densityColors
                    readonly property bool inMonth: model.month === grid.month
                    readonly property bool isToday: cal.isTodayHighlighted && cellYear === cal.today.getFullYear()
                                                    && cellMonth === cal.today.getMonth() + 1 && cellDay === cal.today.getDate()
                    objectName: "CalendarDay-" + cellYear + "-" + String(cellMonth).padStart(2, "0") + "-"
                                + String(cellDay).padStart(2, "0")
                    color: isBlackout ? "#2B2B2B" : (isToday ? "#0063B1" : "white")
                    border.color: "#D8D8D8"
                    opacity: inMonth ? 1.0 : 0.45
                    Label {
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.margins: 4
                        text: cell.cellDay
                        color: cell.isBlackout ? "#707070" : (cell.isToday ? "white" : "#202020")
                        font.pixelSize: 15
                    }
                    Row {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 4
                        spacing: 2
                        Repeater {
                            model: cell.densityColors
                            Rectangle {
                                required property string modelData
                                width: Math.max(4, (cell.width - 8) / Math.max(cell.densityColors.length, 1) - 2)
                                height: 5
                                color: modelData
                            }
                        }
                    }
                    TapHandler {
                        enabled: !cell.isBlackout
                        onTapped: cal.selectedDatesChanged(cell.cellYear, cell.cellMonth, cell.cellDay)
                    }
                }
            }
        }
        onSelectedDatesChanged: (y, m, d) => { if (host) host.CalendarView_OnSelectedDatesChanged(y, m, d) }
    }

    property Component calendarViewComponent: Component { CalendarView {} }

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: column; anchors.margins: 24 } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: column; anchors.margins: 10 } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: column; anchors.margins: 2 } }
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
            headerTitle: root.text("LblCalendarTitle", "Calendar")
        }
        Item {
            id: calendarContainerGrid
            objectName: "CalendarContainerGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }

    Item {
        id: addEditAlarmPopupGrid
        objectName: "AddEditAlarmPopupGrid"
        anchors.fill: parent
        visible: false
        z: 10
    }

    Component.onCompleted: root.ManageCalendar_Loaded()
}
