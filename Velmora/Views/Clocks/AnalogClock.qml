import QtQuick
import Velmora

// One analog dial. The content control "Clock" takes one of the five dial templates below.
AnalogClockBase {
    id: root
    objectName: "AnalogClock"

    // The control's own resources: the dial templates by key.
    readonly property var resources: ({
        "Clock1Style": clock1Style,
        "Clock2Style": clock2Style,
        "Clock3Style": clock3Style,
        "Clock4Style": clock4Style,
        "Clock5Style": clock5Style
    })

    Component { id: clock1Style; AnalogDial { look: 1; clock: root; foreground: clockcontrol.foreground } }
    Component { id: clock2Style; AnalogDial { look: 2; clock: root; foreground: clockcontrol.foreground } }
    Component { id: clock3Style; AnalogDial { look: 3; clock: root; foreground: clockcontrol.foreground } }
    Component { id: clock4Style; AnalogDial { look: 4; clock: root; foreground: clockcontrol.foreground } }
    Component { id: clock5Style; AnalogDial { look: 5; clock: root; foreground: clockcontrol.foreground } }

    Loader {
        id: clockcontrol
        objectName: "Clock"
        anchors.fill: parent
        property color foreground: "white"
    }
}
