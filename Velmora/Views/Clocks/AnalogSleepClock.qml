import QtQuick
import Velmora

// The analog sleep clock: the dial without second hand, the date and the next alarm.
AnalogSleepClockBase {
    id: root
    objectName: "AnalogSleepClock"
    anchors.fill: parent

    Item {
        id: maincontainer
        objectName: "MainContainer"
        anchors.fill: parent
        opacity: root.brightness

        Row {
            anchors.fill: parent

            Item { objectName: "LeftColumn"; height: parent.height; width: Math.max(0, root.width * root.leftColumnWidth) }

            Item {
                id: centercolumn
                objectName: "CenterColumn"
                height: parent.height
                width: Math.max(0, root.width * root.centerColumnWidth)

                Column {
                    id: column
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Math.round(root.height * 0.025)

                    Item {
                        id: mainclockgrid
                        objectName: "MainClockGrid"
                        opacity: root.foregroundOpacity
                        width: Math.round(Math.max(0, Math.min(parent.width, (root.height * 0.86 - tbfulldate.height - nextalarm.height - 2 * column.spacing) * root.centerColumnWidth)))
                        height: width
                        anchors.horizontalCenter: parent.horizontalCenter
                        Item { objectName: "ClockGrid"; anchors.fill: parent }
                    }

                    Text {
                        id: tbfulldate
                        objectName: "TbFullDate"
                        visible: root.fullDateVisible
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.fullDateText
                        color: root.clockColor
                        font.pixelSize: visualstategroup.textSize
                        font.weight: Font.Light
                        wrapMode: Text.WordWrap
                    }

                    NextAlarmLine {
                        id: nextalarm
                        clock: root
                        textSize: visualstategroup.textSize * 0.8
                        anchors.horizontalCenter: parent.horizontalCenter
                    }
                }
            }

            Item { objectName: "RightColumn"; height: parent.height; width: Math.max(0, root.width * root.rightColumnWidth) }
        }
    }

    Item {
        id: visualstategroup
        property real textSize: 28
        states: [
            State { when: root.width >= 548
                PropertyChanges { target: visualstategroup; textSize: Math.max(20, Math.min(36, centercolumn.width * 0.03)) } },
            State { when: root.width >= 328 && root.width < 548
                PropertyChanges { target: visualstategroup; textSize: Math.max(15, centercolumn.width * 0.05) } },
            State { when: root.width < 328
                PropertyChanges { target: visualstategroup; textSize: Math.max(12, centercolumn.width * 0.06) } }
        ]
    }
}
