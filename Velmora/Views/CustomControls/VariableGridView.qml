import QtQuick
import QtQuick.Layouts
import Velmora

// A wrapping grid of tiles: an item with ColSpan and RowSpan properties gets a tile that many
// cells wide and high, any other item one cell.
GridLayout {
    id: grid

    property alias model: repeater.model
    // The tile's content; it sees `modelData` and `index` of its item.
    property Component delegate
    property real cellWidth: 100
    property real cellHeight: 100

    columnSpacing: 0
    rowSpacing: 0

    Repeater {
        id: repeater

        delegate: Loader {
            id: tile

            required property var modelData
            required property int index
            readonly property size spans: GridSpans.spansOf(modelData)

            objectName: "VariableGridTile" + index
            Layout.columnSpan: spans.width
            Layout.rowSpan: spans.height
            Layout.preferredWidth: grid.cellWidth * spans.width
            Layout.preferredHeight: grid.cellHeight * spans.height
            Layout.maximumWidth: Layout.preferredWidth
            Layout.maximumHeight: Layout.preferredHeight
            sourceComponent: grid.delegate
        }
    }
}
