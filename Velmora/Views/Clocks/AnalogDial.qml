import QtQuick
import Velmora

// One dial template: the still face, the hour and minute hand canvases and, in every look but
// the fifth, the second-hand canvas; each canvas turns about the dial centre, and the hands are
// painted at the canvases' angles.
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
        id: hourCanvas
        objectName: "HourCanvas"
        Component.onCompleted: dial.clock.HourCanvas_OnLoaded(this)
    }
    AnalogHandCanvas {
        id: minuteCanvas
        objectName: "MinuteCanvas"
        Component.onCompleted: dial.clock.MinuteCanvas_OnLoaded(this)
    }
    readonly property AnalogHandCanvas secondHand: secondCanvas.item as AnalogHandCanvas
    Loader {
        id: secondCanvas
        anchors.fill: parent
        active: dial.hasSecondHand
        sourceComponent: AnalogHandCanvas {
            objectName: "SecondCanvas"
            Component.onCompleted: dial.clock.SecondCanvas_OnLoaded(this)
        }
    }
    AnalogDialHands {
        objectName: "DialHands"
        anchors.centerIn: parent
        width: dial.side
        height: dial.side
        look: dial.look
        color: dial.foreground
        hourAngle: hourCanvas.angle
        minuteAngle: minuteCanvas.angle
        secondAngle: dial.secondHand ? dial.secondHand.angle : 0
        secondShown: dial.secondHand ? dial.secondHand.visible : false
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
