import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

AddEditRadioStationContentDialogBase {
    id: root
    anchors.fill: parent

    Dialog {
        id: addEditRadioStationContentDialog
        objectName: "AddEditRadioStationContentDialog"
        modal: true
        anchors.centerIn: parent
        width: Math.min(440, root.width - 32)
        padding: 20
        title: root.GetString("LblStationDialogTitle")
        onOpened: txtStationName.forceActiveFocus()
        onClosed: root.ContentDialog_Closed()

        ColumnLayout {
            width: parent.width
            spacing: 8
            Label {
                id: tbStationUrl
                objectName: "TbStationUrl"
                Layout.fillWidth: true
                text: root.stationUrlText
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                opacity: 0.8
            }
            TextField {
                id: txtStationName
                objectName: "TxtStationName"
                Layout.fillWidth: true
                text: root.stationName
                placeholderText: root.GetString("LblStationNamePlaceholder")
                selectByMouse: true
                Keys.onReturnPressed: root.TextBox_OnEnter()
                Keys.onEnterPressed: root.TextBox_OnEnter()
            }
            Label {
                id: tbStationNameErrorMsg
                objectName: "TbStationNameErrorMsg"
                Layout.fillWidth: true
                visible: root.nameErrorVisible
                text: root.GetString("LblStationNameErrorMsg")
                color: "#E81123"
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: root.GetString("LblStationGenrePlaceholder")
                opacity: 0.8
            }
            ComboBox {
                id: txtStationGenre
                objectName: "TxtStationGenre"
                Layout.fillWidth: true
                editable: true
                model: root.genres
                currentIndex: -1
                editText: root.genre
                Keys.onReturnPressed: root.TextBox_OnEnter()
                Keys.onEnterPressed: root.TextBox_OnEnter()
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    id: btnTestStation
                    objectName: "BtnTestStation"
                    flat: true
                    text: root.GetString("BtnTestStation")
                    onClicked: root.TestStation_OnClick()
                }
                BusyIndicator {
                    id: busyIndicator
                    objectName: "BusyIndicator"
                    running: root.busy
                    visible: root.busy
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                }
                Label {
                    id: tbRadioTestMsg
                    objectName: "TbRadioTestMsg"
                    Layout.fillWidth: true
                    text: root.testMessage
                    wrapMode: Text.Wrap
                }
            }
        }

        // Plain buttons: the code-behind alone decides what closing reports.
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "BtnSave"
                Layout.bottomMargin: 16
                text: root.GetString("BtnSave")
                highlighted: true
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
