import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

AddBuiltInStationsContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: addBuiltInStationsContentDialog
        objectName: "AddBuiltInStationsContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(440, root.width - 32)
        height: Math.min(560, root.height - 32)
        padding: 12
        title: root.GetString("LblBuiltInStationsTitle")
        onClosed: root.ContentDialog_Closed()

        ListView {
            id: radioStationsListView
            objectName: "RadioStationsListView"
            anchors.fill: parent
            clip: true
            model: root.stationRows
            delegate: CheckDelegate {
                required property var modelData
                required property int index
                width: ListView.view.width
                checked: modelData.selected
                text: modelData.name + (modelData.detail ? "  \u00B7  " + modelData.detail : "")
                onClicked: root.RadioStationsListView_ToggleSelection(index)
            }
        }

        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "BtnSave"
                Layout.bottomMargin: 16
                text: root.GetString("BtnAddStations")
                highlighted: true
                enabled: root.primaryButtonEnabled
                onClicked: root.ContentDialog_PrimaryButtonClick()
            }
            Button {
                objectName: "BtnCancel"
                Layout.bottomMargin: 16
                Layout.rightMargin: 20
                text: root.GetString("BtnCancel")
                onClicked: root.ContentDialog_SecondaryButtonClick()
            }
        }
    }
}
