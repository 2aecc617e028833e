import QtQuick
import Velmora

// The LED sleep clock: large dim digits, the date and the next alarm, all in the sleep colour.
SleepClockLedBase {
    id: root
    objectName: "SleepClockLed"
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
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: Math.round(root.height * 0.03)

                    Item {
                        id: viewbox
                        objectName: "ClockViewBox"
                        width: parent.width
                        readonly property real fit: Math.min(width / Math.max(1, digits.implicitWidth),
                                                             root.height * 0.55 * root.centerColumnWidth / Math.max(1, digits.implicitHeight))
                        height: digits.implicitHeight * fit

                        Row {
                            id: digits
                            spacing: 24
                            scale: viewbox.fit
                            transformOrigin: Item.TopLeft
                            x: (viewbox.width - implicitWidth * viewbox.fit) / 2
                            Item {
                                width: hourGhost.implicitWidth
                                height: hourGhost.implicitHeight
                                Text { id: hourGhost; visible: false; text: "88"; font.family: root.ledFontFamily; font.pixelSize: 220 }
                                Text {
                                    objectName: "TbHour"
                                    anchors.right: parent.right
                                    text: root.hourText
                                    font.family: root.ledFontFamily
                                    font.pixelSize: 220
                                    color: root.clockColor
                                }
                            }
                            Text {
                                objectName: "TbHourMinuteColon"
                                text: ":"
                                font.family: root.ledFontFamily
                                font.pixelSize: 220
                                color: root.clockColor
                            }
                            Text {
                                objectName: "TbMinute"
                                text: root.minuteText
                                font.family: root.ledFontFamily
                                font.pixelSize: 220
                                color: root.clockColor
                            }
                            Text {
                                objectName: "TbAMPM"
                                visible: root.amPmVisible
                                text: root.amPmText
                                font.family: root.ledTextFontFamily
                                font.pixelSize: 70
                                color: root.clockColor
                            }
                        }
                    }

                    Text {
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
        objectName: "VisualStateGroup"
        property real textSize: 28
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: visualstategroup; textSize: Math.max(20, Math.min(36, centercolumn.width * 0.03)) } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: visualstategroup; textSize: Math.max(15, centercolumn.width * 0.05) } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: visualstategroup; textSize: Math.max(12, centercolumn.width * 0.06) } }
        ]
    }
}
