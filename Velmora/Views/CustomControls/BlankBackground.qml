import QtQuick
import Velmora

BlankBackgroundBase {
    id: root
    objectName: "BlankBackground"
    anchors.fill: parent
}
