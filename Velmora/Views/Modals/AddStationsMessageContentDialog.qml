import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

AddStationsMessageContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: addStationsMessageContentDialog
        objectName: "AddStationsMessageContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(480, root.width - 32)
        padding: 20
        title: root.GetString("MsgAddStationsTitle")
        onClosed: root.ContentDialog_Closed()

        Label {
            width: parent.width
            text: root.GetString("MsgAddStationsContent")
            wrapMode: Text.Wrap
        }

        footer: Flow {
            spacing: 8
            padding: 16
            layoutDirection: Qt.RightToLeft
            Button {
                objectName: "BtnCancel"
                text: root.GetString("BtnCancel")
                onClicked: root.ContentDialog_CancelButtonClick()
            }
            Button {
                objectName: "BtnPLSFileStation"
                text: root.GetString("BtnLblPLSFileStation")
                onClicked: root.ContentDialog_SecondaryButtonClick()
            }
            Button {
                objectName: "BtnBuiltInStation"
                text: root.GetString("BtnLblBuiltInStation")
                highlighted: true
                onClicked: root.ContentDialog_PrimaryButtonClick()
            }
        }
    }
}
