import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    objectName: "MainWindow"
    width: 1280
    height: 720
    visible: true
    title: "Velmora"
}
