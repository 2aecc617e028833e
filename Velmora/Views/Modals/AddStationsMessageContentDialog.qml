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

        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "BtnBuiltInStation"
                Layout.bottomMargin: 16
                text: root.GetString("BtnLblBuiltInStation")
                highlighted: true
                onClicked: root.ContentDialog_PrimaryButtonClick()
            }
            Button {
                objectName: "BtnPLSFileStation"
                Layout.bottomMargin: 16
                text: root.GetString("BtnLblPLSFileStation")
                onClicked: root.ContentDialog_SecondaryButtonClick()
            }
            Button {
                objectName: "BtnCancel"
                Layout.bottomMargin: 16
                Layout.rightMargin: 20
                text: root.GetString("BtnCancel")
                onClicked: root.ContentDialog_CancelButtonClick()
            }
        }
    }
}
