import QtQuick
import Velmora

// One dial template: the still face, the hour and minute hand canvases and, in every look but
// the fifth, the second-hand canvas. Each canvas turns about the dial centre.
Item {
    id: dial
    required property int look
    required property AnalogClockBase clock
    property color foreground: "white"

    readonly property real side: Math.min(width, height)
    readonly property bool hasSecondHand: look !== 5

    AnalogDialFace {
        objectName: "DialFace"
        anchors.centerIn: parent
        width: dial.side
        height: dial.side
        look: dial.look
        color: dial.foreground
    }

    AnalogHandCanvas {
        objectName: "HourCanvas"
        side: dial.side
        look: dial.look
        kind: AnalogDialHand.Hour
        color: dial.foreground
        Component.onCompleted: dial.clock.HourCanvas_OnLoaded(this)
    }
    AnalogHandCanvas {
        objectName: "MinuteCanvas"
        side: dial.side
        look: dial.look
        kind: AnalogDialHand.Minute
        color: dial.foreground
        Component.onCompleted: dial.clock.MinuteCanvas_OnLoaded(this)
    }
    Loader {
        anchors.fill: parent
        active: dial.hasSecondHand
        sourceComponent: AnalogHandCanvas {
            objectName: "SecondCanvas"
            side: dial.side
            look: dial.look
            kind: AnalogDialHand.Second
            color: dial.foreground
            Component.onCompleted: dial.clock.SecondCanvas_OnLoaded(this)
        }
    }

    // The cap over the hands' pivot.
    Rectangle {
        anchors.centerIn: parent
        width: Math.max(4, Math.round(dial.side * (dial.look === 4 ? 0.045 : 0.035)))
        height: width
        radius: width / 2
        antialiasing: true
        color: dial.foreground
    }
}
