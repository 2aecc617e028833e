import QtQuick
import QtQuick.Controls
import Velmora

// Shows the queued message dialogs, one at a time, above the page.
DialogHostBase {
    id: host
    objectName: "DialogHost"
    visible: isOpen
    z: 1000

    onIsOpenChanged: if (isOpen) messageDialog.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: "#99000000"
        MouseArea { anchors.fill: parent }   // modal
    }

    Rectangle {
        id: messageDialog
        objectName: "MessageDialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        height: body.implicitHeight + 32
        color: "#2B2B2B"
        border.color: "#555555"
        focus: true

        Keys.onReturnPressed: host.ChooseDefault()
        Keys.onEnterPressed: host.ChooseDefault()
        Keys.onEscapePressed: host.Choose(-1)

        Column {
            id: body
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
            spacing: 12
            Label {
                id: dialogTitle
                objectName: "DialogTitle"
                width: parent.width
                text: host.title
                textFormat: Text.PlainText
                font.pixelSize: 20
                wrapMode: Text.Wrap
                visible: text.length > 0
            }
            Label {
                id: dialogContent
                objectName: "DialogContent"
                width: parent.width
                text: host.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Repeater {
                    model: host.commands
                    Button {
                        objectName: "DialogCommand" + index
                        text: modelData
                        highlighted: index === host.defaultIndex
                        onClicked: host.Choose(index)
                    }
                }
            }
        }
    }
}
