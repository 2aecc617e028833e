import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The error under a dialog's field: hidden until the code-behind shows it.
Label {
    Layout.fillWidth: true
    visible: false
    wrapMode: Text.WordWrap
    color: "#FF6B6B"
}
