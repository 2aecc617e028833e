import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The look of a content dialog: a dimmed, modal backdrop over its parent and a card with the
// title, the dialog's own content (the children) and the primary and secondary buttons.
// Enter is the primary button, Escape the secondary one.
Item {
    id: frame
    anchors.fill: parent

    property string title
    property string primaryButtonText
    property string secondaryButtonText
    default property alias content: body.data
    signal primaryClicked()
    signal secondaryClicked()

    Keys.onReturnPressed: frame.primaryClicked()
    Keys.onEnterPressed: frame.primaryClicked()
    Keys.onEscapePressed: frame.secondaryClicked()

    Rectangle { anchors.fill: parent; color: "#B0000000" }
    MouseArea { anchors.fill: parent }   // modal
    ModalLayerMark {}

    Rectangle {
        id: card
        objectName: "DialogCard"
        anchors.centerIn: parent
        width: Math.min(frame.width - 24, 480)
        height: Math.min(frame.height - 24, column.implicitHeight + 32)
        color: "#2B2B2B"
        border.color: "#4A4A4A"
        radius: 4

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Label {
                objectName: "TbDialogTitle"
                Layout.fillWidth: true
                text: frame.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.Light
                elide: Text.ElideRight
                color: "white"
            }
            ColumnLayout {
                id: body
                Layout.fillWidth: true
                spacing: 6
            }
            Item { Layout.fillHeight: true }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "PrimaryButton"
                    text: frame.primaryButtonText
                    highlighted: true
                    onClicked: frame.primaryClicked()
                }
                Button {
                    objectName: "SecondaryButton"
                    text: frame.secondaryButtonText
                    onClicked: frame.secondaryClicked()
                }
            }
        }
    }
}
