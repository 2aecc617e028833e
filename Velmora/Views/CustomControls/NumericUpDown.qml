import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

NumericUpDownBase {
    id: root
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 4
        TextField {
            id: txtnum
            objectName: "txtNum"
            Layout.fillWidth: true
            Layout.preferredWidth: 72
            horizontalAlignment: TextInput.AlignHCenter
            inputMethodHints: Qt.ImhDigitsOnly
        }
        ColumnLayout {
            spacing: 2
            Button {
                id: cmdup
                objectName: "cmdUp"
                text: "\u25B2"
                font.pixelSize: 10
                Layout.preferredWidth: 32
                Layout.preferredHeight: 20
                onClicked: root.cmdUp_Click()
            }
            Button {
                id: cmddown
                objectName: "cmdDown"
                text: "\u25BC"
                font.pixelSize: 10
                Layout.preferredWidth: 32
                Layout.preferredHeight: 20
                onClicked: root.cmdDown_Click()
            }
        }
    }
}
