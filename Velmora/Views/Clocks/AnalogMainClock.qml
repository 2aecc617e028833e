import QtQuick
import Velmora

// The analog main clock: the dial in the centre column, the full date under it and, under that,
// the feed ticker.
AnalogMainClockBase {
    id: root
    objectName: "AnalogMainClock"
    anchors.fill: parent

    // Black at BackgroundOpacity over what lies behind; over a plain colour the same pixels are
    // drawn opaque in the blended colour, so a tick repaints without blending. The dial face stays
    // transparent: a second opaque layer under the page's brightness would show as a square.
    readonly property bool backdropPlain: root.backdropColor.a === 1
    DimBrush {
        id: clockbackgroundbrush
        objectName: "ClockBackgroundBrush"
        anchors.fill: parent
        visible: !root.backdropPlain
        opacity: root.backgroundOpacity
    }
    Rectangle {
        objectName: "ClockBackgroundBlended"
        anchors.fill: parent
        visible: root.backdropPlain
        readonly property real shade: 1 - Math.max(0, Math.min(1, root.backgroundOpacity))
        color: Qt.rgba(root.backdropColor.r * shade, root.backdropColor.g * shade, root.backdropColor.b * shade, 1)
    }

    Row {
        anchors.fill: parent

        Item { id: leftcolumn; objectName: "LeftColumn"; height: parent.height; width: Math.max(0, root.width * root.leftColumnWidth) }

        Item {
            id: centercolumn
            objectName: "CenterColumn"
            height: parent.height
            width: Math.max(0, root.width * root.centerColumnWidth)

            Column {
                id: mainclockgrid
                objectName: "MainClockGrid"
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(root.height * 0.025)
                opacity: root.foregroundOpacity

                // The dial: a square as wide as the column allows, within the clock size's share
                // of the height left over (so the size grows it on a wide window too).
                Item {
                    id: clockviewbox
                    objectName: "ClockViewBox"
                    readonly property real reserved: (tbfulldate.visible ? tbfulldate.height + mainclockgrid.spacing : 0)
                                                     + feedtickerhost.height + mainclockgrid.spacing
                    width: Math.round(Math.max(0, Math.min(parent.width, (root.height * visualstategroup.dialShare - reserved) * root.centerColumnWidth)))
                    height: width
                    anchors.horizontalCenter: parent.horizontalCenter

                    Item { id: clockgrid; objectName: "ClockGrid"; anchors.fill: parent }
                }

                Text {
                    id: tbfulldate
                    objectName: "TbFullDate"
                    visible: root.fullDateVisible
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.fullDateText
                    color: root.foregroundColor
                    font.pixelSize: visualstategroup.dateSize
                    font.weight: Font.Light
                    font.letterSpacing: 1
                    wrapMode: Text.WordWrap
                }

                // The feed ticker under the dial; the face calls its reveal and tick hooks.
                Item {
                    id: feedtickerhost
                    objectName: "FeedTickerHost"
                    width: parent.width
                    height: feedticker.visible ? feedticker.implicitHeight : 0

                    FeedTicker { id: feedticker; width: parent.width; foregroundColor: root.foregroundColor }
                }
            }
        }

        Item { id: rightcolumn; objectName: "RightColumn"; height: parent.height; width: Math.max(0, root.width * root.rightColumnWidth) }
    }

    // Adaptive layouts by window width.
    Item {
        id: visualstategroup
        objectName: "VisualStateGroup"
        property real dateSize: 32
        property real dialShare: 0.86
        states: [
            State {
                name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: visualstategroup; dateSize: Math.max(20, Math.min(40, centercolumn.width * 0.03)); dialShare: 0.86 }
            },
            State {
                name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: visualstategroup; dateSize: Math.max(15, centercolumn.width * 0.05); dialShare: 0.8 }
            },
            State {
                name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: visualstategroup; dateSize: Math.max(12, centercolumn.width * 0.06); dialShare: 0.75 }
            }
        ]
    }
}
