import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The home-location dialog: a city, a country and one of its time zones.
SetHomeLocationContentDialogBase {
    id: root
    anchors.fill: parent

    ContentDialogFrame {
        id: frame
        objectName: "SetHomeLocationContentDialog"
        title: root.title
        primaryButtonText: root.text("BtnSaveHomeLocation", "Save")
        secondaryButtonText: root.text("BtnCancelHomeLocation", "Not now")
        focus: true
        onPrimaryClicked: root.ContentDialog_PrimaryButtonClick()
        onSecondaryClicked: root.ContentDialog_SecondaryButtonClick()

        Label {
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            color: "#B8B8B8"
            text: root.text("LblSetHomeLocationHint", "The home location gives the weather in the menu bar and the currency of the exchange rates.")
        }
        Label { text: root.text("LblCityName", "City"); color: "#D0D0D0"; Layout.topMargin: 6 }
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
        Label { text: root.text("LblCountry", "Country"); color: "#D0D0D0"; Layout.topMargin: 6 }
        PlainTextComboBox {
            id: cmbCountries
            objectName: "CmbCountries"
            Layout.fillWidth: true
            model: root.countryNames
            displayText: currentIndex < 0 ? root.text("LblChooseCountry", "Choose a country") : currentText
            onCurrentIndexChanged: root.CmbCountries_SelectionChanged()
        }
        InputErrorLabel {
            id: tbCountryErrorMsg
            objectName: "TbCountryErrorMsg"
            text: root.text("LblCountryRequired", "Choose the country.")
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

    Component.onCompleted: root.SetHomeLocationContentDialog_Loaded()
}
