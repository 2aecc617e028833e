import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

AboutContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: aboutcontentdialog
        objectName: "AboutContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(440, root.width - 32)
        padding: 20

        header: RowLayout {
            Label {
                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.topMargin: 16
                text: root.GetString("LblAboutTitle")
                font.pixelSize: 22
                font.weight: Font.Light
            }
            ToolButton {
                id: btnclose
                objectName: "BtnClose"
                Layout.topMargin: 8
                Layout.rightMargin: 8
                text: "\u2715"
                Accessible.name: root.GetString("BtnClose")
                onClicked: root.ClosePopup_Click()
            }
        }

        ColumnLayout {
            width: parent.width
            spacing: 12
            Label {
                id: tbcurrentversion
                objectName: "TbCurrentVersion"
                font.pixelSize: 16
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                opacity: 0.85
                text: root.GetString("LblAboutDescription")
            }
        }

        footer: DialogButtonBox {
            Button {
                id: btnsecondary
                objectName: "BtnSecondary"
                text: root.GetString("BtnClose")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
                onClicked: root.ClosePopup_Click()
            }
        }
    }
}
