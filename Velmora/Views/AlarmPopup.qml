import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The ringing screen. Code-behind: AlarmPopup.{h,cpp}.
AlarmPopupBase {
    id: alarmPopup
    objectName: "AlarmPopup"
    anchors.fill: parent
    implicitWidth: 360
    implicitHeight: 640

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#102a43" }
            GradientStop { position: 1.0; color: "#243b55" }
        }
    }

    states: [
        State {
            name: "VisualStateMin548"
            objectName: "VisualStateMin548"
            when: alarmPopup.width >= 548
            PropertyChanges { target: tbAlarmTime; font.pixelSize: 120 }
            PropertyChanges { target: tbAlarmTitle; font.pixelSize: 40 }
        },
        State {
            name: "VisualStateMin328"
            objectName: "VisualStateMin328"
            when: alarmPopup.width >= 328 && alarmPopup.width < 548
            PropertyChanges { target: tbAlarmTime; font.pixelSize: 84 }
            PropertyChanges { target: tbAlarmTitle; font.pixelSize: 30 }
        },
        State {
            name: "VisualStateMin1"
            objectName: "VisualStateMin1"
            when: alarmPopup.width < 328
            PropertyChanges { target: tbAlarmTime; font.pixelSize: 60 }
            PropertyChanges { target: tbAlarmTitle; font.pixelSize: 24 }
        }
    ]

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Item { Layout.fillHeight: true }

        Text {
            id: tbAlarmTime
            objectName: "TbAlarmTime"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 24
            text: alarmPopup.alarmTime
            color: "white"
            font.pixelSize: 84
            font.weight: Font.Light
        }
        Text {
            id: tbDate
            objectName: "TbDate"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: alarmPopup.alarmDate
            color: "#c8d6e5"
            font.pixelSize: 18
            elide: Text.ElideRight
        }

        RowLayout {
            id: imageAndWeatherGrid
            objectName: "ImageAndWeatherGrid"
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            Item {
                id: imgWeatherColumn1
                objectName: "ImgWeatherColumn1"
                visible: alarmPopup.alarmImage.toString() !== ""
                Layout.preferredWidth: visible ? 96 : 0
                Layout.preferredHeight: 96
                Image {
                    id: imgAlarm
                    objectName: "ImgAlarm"
                    anchors.fill: parent
                    source: alarmPopup.alarmImage
                    visible: alarmPopup.alarmImage.toString() !== ""
                    fillMode: Image.PreserveAspectFit
                }
            }
            Item {
                id: imgWeatherColumn2
                objectName: "ImgWeatherColumn2"
                visible: tbWeatherIcon.text !== ""
                Layout.preferredWidth: visible ? tbWeatherIcon.implicitWidth : 0
                Layout.preferredHeight: 96
                Text {
                    id: tbWeatherIcon
                    objectName: "TbWeatherIcon"
                    anchors.centerIn: parent
                    text: alarmPopup.weatherIcon
                    color: "white"
                    font.family: alarmPopup.weatherFontFamily
                    font.pixelSize: 48
                }
            }
            Item {
                id: imgWeatherColumn3
                objectName: "ImgWeatherColumn3"
                visible: tbTemperature.text !== ""
                Layout.preferredWidth: visible ? tbTemperature.implicitWidth : 0
                Layout.preferredHeight: 96
                Text {
                    id: tbTemperature
                    objectName: "TbTemperature"
                    anchors.centerIn: parent
                    text: alarmPopup.temperature
                    color: "white"
                    font.pixelSize: 32
                }
            }
        }

        Text {
            id: tbAlarmTitle
            objectName: "TbAlarmTitle"
            Layout.fillWidth: true
            text: alarmPopup.alarmTitle
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 30
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            id: tbAlarmContent
            objectName: "TbAlarmContent"
            Layout.fillWidth: true
            text: alarmPopup.alarmContent
            textFormat: Text.PlainText
            color: "#dfe6ee"
            font.pixelSize: 18
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        Rectangle {
            id: lightSensorMsgGrid
            objectName: "LightSensorMsgGrid"
            visible: alarmPopup.lightSensorMsgVisible
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: 480
            Layout.preferredHeight: tbLightSensorMsg.implicitHeight + 20
            radius: 6
            color: "#33ffffff"
            Text {
                id: tbLightSensorMsg
                objectName: "TbLightSensorMsg"
                anchors.fill: parent
                anchors.margins: 10
                text: alarmPopup.lightSensorMsgText
                color: "white"
                font.pixelSize: 15
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            id: buttonsGrid
            objectName: "ButtonsGrid"
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.maximumWidth: alarmPopup.width >= 548 ? 480 : 300
            Layout.bottomMargin: 24
            spacing: 12
            Button {
                id: snoozeButton
                objectName: "SnoozeButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                text: alarmPopup.snoozeText
                font.pixelSize: 20
                onClicked: alarmPopup.BtnSnooze_OnClick()
            }
            Button {
                id: dismissButton
                objectName: "DismissButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                text: alarmPopup.dismissText
                font.pixelSize: 20
                highlighted: true
                onClicked: alarmPopup.BtnDismiss_OnClick()
            }
        }
    }
}
