import QtQuick
import QtQuick.Controls
import Velmora

// The sleep clocks' next-alarm line: the bell, the text and the switch of the next alarm.
Row {
    id: line
    required property var clock
    property real textSize: 24
    spacing: Math.round(textSize * 0.5)

    AlarmBellIcon {
        objectName: "AlarmIcon"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.round(line.textSize * 1.1)
        height: width
        color: line.clock.clockColor
    }
    Text {
        objectName: "TbNextAlarm"
        anchors.verticalCenter: parent.verticalCenter
        text: line.clock.nextAlarmText
        color: line.clock.clockColor
        font.pixelSize: line.textSize
        font.weight: Font.Light
    }
    Switch {
        id: tstogglealarm
        objectName: "TsToggleAlarm"
        anchors.verticalCenter: parent.verticalCenter
        visible: line.clock.toggleVisible
        checked: line.clock.toggleOn
        palette.text: line.clock.clockColor
        Accessible.name: line.clock.nextAlarmText
        onToggled: line.clock.TsToggleAlarm_OnToggled(checked)
    }
}
