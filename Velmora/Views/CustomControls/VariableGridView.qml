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
            readonly property int columns: GridSpans.columnSpan(modelData)
            readonly property int rows: GridSpans.rowSpan(modelData)

            objectName: "VariableGridTile" + index
            Layout.columnSpan: tile.columns
            Layout.rowSpan: tile.rows
            Layout.preferredWidth: grid.cellWidth * tile.columns
            Layout.preferredHeight: grid.cellHeight * tile.rows
            Layout.maximumWidth: Layout.preferredWidth
            Layout.maximumHeight: Layout.preferredHeight
            sourceComponent: grid.delegate
        }
    }
}
