import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

HelpDefaultAlarmAppContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: helpdefaultalarmappcontentdialog
        objectName: "HelpDefaultAlarmAppContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(480, root.width - 32)
        padding: 20
        title: root.GetString("LblHelpDefaultAlarmAppTitle")

        Label {
            width: parent.width
            wrapMode: Text.WordWrap
            text: root.GetString("LblHelpDefaultAlarmAppContent")
        }

        footer: DialogButtonBox {
            Button {
                objectName: "BtnPrimary"
                text: root.GetString("BtnGotIt")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                onClicked: root.ContentDialog_PrimaryButtonClick()
            }
            Button {
                objectName: "BtnSecondary"
                text: root.GetString("BtnClose")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: root.ContentDialog_SecondaryButtonClick()
            }
        }
    }
}
