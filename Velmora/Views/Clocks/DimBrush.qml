import QtQuick

// Black at the item's opacity over what lies behind. Drawn as strips of at most 64 rows: the
// software renderer hands every translucent fill of 96 rows or more to Qt's thread pool, which
// wakes all pooled threads on each repaint of the region (every second, under the seconds).
Item {
    id: brush
    readonly property int stripHeight: 64

    Repeater {
        model: Math.max(0, Math.ceil(brush.height / brush.stripHeight))
        Rectangle {
            required property int index
            y: index * brush.stripHeight
            width: brush.width
            height: Math.min(brush.stripHeight, brush.height - y)
            color: "black"
        }
    }
}
