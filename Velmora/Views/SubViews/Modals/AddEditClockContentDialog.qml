import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The clock dialog: a city and a time zone. The code-behind fills and checks the fields.
AddEditClockContentDialogBase {
    id: root
    anchors.fill: parent

    ContentDialogFrame {
        id: frame
        objectName: "AddEditClockContentDialog"
        title: root.title
        primaryButtonText: root.text("BtnSaveClock", "Save")
        secondaryButtonText: root.text("BtnCancelClock", "Cancel")
        focus: true
        onPrimaryClicked: root.ContentDialog_PrimaryButtonClick()
        onSecondaryClicked: root.ContentDialog_SecondaryButtonClick()

        Label { text: root.text("LblCityName", "City"); color: "#D0D0D0" }
        TextField {
            id: txtCityName
            objectName: "TxtCityName"
            Layout.fillWidth: true
            focus: true
            placeholderText: root.text("LblCityNamePlaceholder", "For example Paris")
            onAccepted: root.ContentDialog_PrimaryButtonClick()
        }
        InputErrorLabel {
            id: tbCityNameErrorMsg
            objectName: "TbCityNameErrorMsg"
            text: root.text("LblCityNameRequired", "Enter the name of the city.")
        }
        Label { text: root.text("LblTimeZone", "Time zone"); color: "#D0D0D0"; Layout.topMargin: 6 }
        PlainTextComboBox {
            id: cmbTimeZones
            objectName: "CmbTimeZones"
            Layout.fillWidth: true
            model: root.timeZoneNames
        }
        InputErrorLabel {
            id: tbTimeZoneErrorMsg
            objectName: "TbTimeZoneErrorMsg"
            text: root.text("LblTimeZoneRequired", "Choose a time zone.")
        }
    }

    Component.onCompleted: root.AddEditClockContentDialog_Loaded()
}
