import QtQuick

// A hand canvas: fills the dial and turns about the dial centre by its rotation, which the dial
// sets every tick. The hands themselves are painted by the dial's AnalogDialHands at the angles
// of the canvases.
Item {
    id: canvas
    readonly property real angle: turn.angle

    anchors.fill: parent
    transform: Rotation { id: turn; origin.x: canvas.width / 2; origin.y: canvas.height / 2; angle: 0 }
}
