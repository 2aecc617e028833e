import QtQuick

// A vertical line.
Rectangle {
    implicitWidth: 1
    implicitHeight: 100
    color: "#40FFFFFF"
}
