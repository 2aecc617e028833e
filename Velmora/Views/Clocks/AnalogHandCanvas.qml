import QtQuick
import Velmora

// A hand canvas: fills the dial and turns the hand in it about the dial centre.
Item {
    id: canvas
    property real side: 0
    property int look: 1
    property int kind: AnalogDialHand.Hour
    property color color: "white"

    anchors.fill: parent
    transform: Rotation { origin.x: canvas.width / 2; origin.y: canvas.height / 2; angle: 0 }

    AnalogDialHand {
        id: hand
        readonly property real radius: canvas.side / 2
        look: canvas.look
        kind: canvas.kind
        color: canvas.color
        smooth: true
        width: Math.max(2, Math.round(radius * widthShare))
        height: Math.round(radius * (lengthShare + tailShare))
        x: (canvas.width - width) / 2
        y: canvas.height / 2 - radius * lengthShare
    }
}
