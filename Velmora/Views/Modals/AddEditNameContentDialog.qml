import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

AddEditNameContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: addEditNameContentDialog
        objectName: "AddEditNameContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(400, root.width - 32)
        padding: 20
        title: root.title
        onOpened: txtName.forceActiveFocus()
        onClosed: root.ContentDialog_Closed()

        TextField {
            id: txtName
            objectName: "TxtName"
            width: parent.width
            text: root.name
            placeholderText: root.GetString("LblNamePlaceholder")
            selectByMouse: true
        }

        // Plain buttons: the code-behind alone decides what closing reports.
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                id: btnSave
                objectName: "BtnSave"
                Layout.bottomMargin: 16
                text: root.GetString("BtnSave")
                highlighted: true
                onClicked: root.ContentDialog_PrimaryButtonClick()
            }
            Button {
                id: btnCancel
                objectName: "BtnCancel"
                Layout.bottomMargin: 16
                Layout.rightMargin: 20
                text: root.GetString("BtnCancel")
                onClicked: root.ContentDialog_SecondaryButtonClick()
            }
        }
    }
}
