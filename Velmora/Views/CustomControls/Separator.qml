import QtQuick

// A horizontal line.
Rectangle {
    implicitHeight: 1
    implicitWidth: 100
    color: "#40FFFFFF"
}
