import QtQuick
import QtQuick.Controls
import Velmora

ApplicationWindow {
    id: window
    objectName: "MainWindow"
    width: 1280
    height: 720
    minimumWidth: 320
    minimumHeight: 640
    visible: false   // shown by App once the close handling is in place
    title: "Velmora"

    MainPage {
        id: mainPage
        anchors.fill: parent
    }

    DialogHost {
        id: dialogHost
        anchors.fill: parent
        onIsOpenChanged: if (!isOpen) mainPage.focusRoot()
    }
}
