import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

SubViewHeaderBase {
    id: root
    implicitHeight: column.implicitHeight
    implicitWidth: 320

    Column {
        id: column
        anchors { left: parent.left; right: parent.right }
        spacing: 4
        RowLayout {
            id: headerRow
            width: parent.width
            spacing: 8
            Text {
                id: tbsectionheadertitle
                objectName: "TbSectionHeaderTitle"
                Layout.fillWidth: true
                color: "white"
                font.pixelSize: root.width < 328 ? 18 : 24
                font.weight: Font.Light
                elide: Text.ElideRight
            }
            Button {
                id: btnaction
                objectName: "BtnAction"
                property string actionTitle
                flat: true
                font.pixelSize: 18
                Accessible.name: actionTitle
                ToolTip.visible: hovered && actionTitle.length > 0
                ToolTip.text: actionTitle
                onClicked: root.BtnAction_Click()
            }
            Button {
                id: btnhelp
                objectName: "BtnHelp"
                flat: true
                text: "?"
                font.pixelSize: 18
            }
            Button {
                id: btnclose
                objectName: "BtnClose"
                flat: true
                text: "\u2715"
                font.pixelSize: 18
                Accessible.name: "Close"
                onClicked: root.BtnClose_Click()
            }
        }
        Separator {
            id: separator
            objectName: "Separator"
            width: parent.width
        }
    }

    // Adaptive layouts: the narrow state uses a smaller title (font size above).
    Item {
        id: visualstategroup
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin328"; when: root.width >= 328 },
            State { name: "VisualStateMin1"; when: root.width < 328 }
        ]
    }
}
