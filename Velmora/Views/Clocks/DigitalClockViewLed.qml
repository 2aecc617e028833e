import QtQuick
import Velmora

// The LED main clock. Unlit segments ("8") glow faintly behind the lit digits.
DigitalClockViewLedBase {
    id: root
    objectName: "DigitalClockViewLed"
    anchors.fill: parent

    // Without the segment font there are no unlit segments to show.
    readonly property real ghostOpacity: root.ledFontAvailable ? 0.10 : 0.0
    readonly property color ledColor: root.foregroundColor
    // Narrow portrait windows put AM/PM and the seconds under the hour and minute.
    readonly property bool stacked: width < 548 && height > width

    readonly property bool backdropPlain: root.backdropColor.a === 1

    // Everything the face draws. While the face fades in or out (the page fades its views), it
    // is composited as one cached layer instead of blending every glyph on every frame.
    Item {
        id: facecontent
        anchors.fill: parent
        layer.enabled: root.opacity > 0 && root.opacity < 1

        // Black at BackgroundOpacity over what lies behind. Over a plain colour the same pixels are
        // drawn opaque in the blended colour, so a tick repaints without blending.
        DimBrush {
            id: clockbackgroundbrush
            objectName: "ClockBackgroundBrush"
            anchors.fill: parent
            visible: !root.backdropPlain
            opacity: root.backgroundOpacity
        }
        Rectangle {
            id: blendedbackground
            objectName: "ClockBackgroundBlended"
            anchors.fill: parent
            visible: root.backdropPlain
            readonly property real shade: 1 - Math.max(0, Math.min(1, root.backgroundOpacity))
            color: Qt.rgba(root.backdropColor.r * shade, root.backdropColor.g * shade, root.backdropColor.b * shade, 1)
        }

        Row {
            id: columns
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
                    spacing: Math.round(root.height * 0.03)

                    // Scales the digits to the column's width, within the clock size's share of
                    // the height (so the size grows them on a wide window too).
                    Item {
                        id: clockviewbox
                        objectName: "ClockViewBox"
                        width: parent.width
                        readonly property real fit: Math.min(width / Math.max(1, clockpanel.implicitWidth),
                                                             (root.height * (tbfulldate.visible ? 0.62 : 0.75) * (root.stacked ? 0.7 : 1.0)) * root.centerColumnWidth / Math.max(1, clockpanel.implicitHeight))
                        height: clockpanel.implicitHeight * fit

                        // The unlit segments, laid out like the lit digits below. They never change
                        // between ticks: drawn once into a cached layer that is only composited.
                        Item {
                            id: ghostlayer
                            objectName: "UnlitSegmentsLayer"
                            // Whole pixels: the cached texture is then composited without scaling.
                            width: Math.ceil(parent.width)
                            height: Math.ceil(parent.height)
                            visible: root.ghostOpacity > 0
                            opacity: root.ghostOpacity * root.foregroundOpacity
                            layer.enabled: true

                            Grid {
                                id: ghostpanel
                                columns: clockpanel.columns
                                spacing: clockpanel.spacing
                                horizontalItemAlignment: Grid.AlignHCenter
                                scale: clockviewbox.fit
                                transformOrigin: Item.TopLeft
                                x: clockpanel.x

                                Row {
                                    spacing: digitsrow.spacing
                                    Text { text: "88"; font.family: root.ledFontFamily; font.pixelSize: 220; color: root.ledColor }
                                    Item { width: tbhourminutecolon.implicitWidth; height: 1 }
                                    Text { text: "88"; font.family: root.ledFontFamily; font.pixelSize: 220; color: root.ledColor }
                                }
                                Item {
                                    visible: sideBlock.visible
                                    width: sideBlock.width
                                    height: sideBlock.height
                                    Text {
                                        x: ampmBox.x; y: ampmBox.y
                                        visible: root.amPmVisible
                                        text: "~~"; font.family: root.ledTextFontFamily; font.pixelSize: 70; color: root.ledColor; opacity: 0.6
                                    }
                                    Text {
                                        x: secondsgrid.x + tbsecond.parent.x; y: secondsgrid.y
                                        visible: root.secondsVisible
                                        text: "88"; font.family: root.ledFontFamily; font.pixelSize: 100; color: root.ledColor
                                    }
                                }
                            }
                        }

                        Grid {
                            id: clockpanel
                            objectName: "ClockPanel"
                            opacity: root.foregroundOpacity
                            columns: root.stacked ? 1 : 2
                            spacing: root.stacked ? 48 : 24
                            horizontalItemAlignment: Grid.AlignHCenter
                            scale: clockviewbox.fit
                            transformOrigin: Item.TopLeft
                            x: (clockviewbox.width - implicitWidth * clockviewbox.fit) / 2

                            Row {
                                id: digitsrow
                                spacing: 24
                                // Hour: right-aligned over two unlit digits.
                                Item {
                                    width: hourGhost.implicitWidth
                                    height: hourGhost.implicitHeight
                                    Text { id: hourGhost; visible: false; text: "88"; font.family: root.ledFontFamily; font.pixelSize: 220 }
                                    Text {
                                        id: tbhour
                                        objectName: "TbHour"
                                        anchors.right: parent.right
                                        text: root.hourText
                                        font.family: root.ledFontFamily
                                        font.pixelSize: 220
                                        color: root.ledColor
                                    }
                                }
                                Text {
                                    id: tbhourminutecolon
                                    objectName: "TbHourMinuteColon"
                                    text: ":"
                                    font.family: root.ledFontFamily
                                    font.pixelSize: 220
                                    color: root.ledColor
                                }
                                Item {
                                    width: minuteGhost.implicitWidth
                                    height: minuteGhost.implicitHeight
                                    Text { id: minuteGhost; visible: false; text: "88"; font.family: root.ledFontFamily; font.pixelSize: 220 }
                                    Text {
                                        id: tbminute
                                        objectName: "TbMinute"
                                        anchors.right: parent.right
                                        text: root.minuteText
                                        font.family: root.ledFontFamily
                                        font.pixelSize: 220
                                        color: root.ledColor
                                    }
                                }
                            }
                            // AM/PM above, seconds below, aligned to the digits' top and bottom.
                            Item {
                                id: sideBlock
                                visible: root.amPmVisible || root.secondsVisible
                                width: root.stacked
                                       ? (root.amPmVisible ? ampmBox.width + 60 : 0) + (root.secondsVisible ? secondsgrid.implicitWidth : 0)
                                       : Math.max(root.amPmVisible ? ampmBox.width : 0, root.secondsVisible ? secondsgrid.implicitWidth : 0)
                                height: root.stacked ? Math.max(ampmBox.height, secondsgrid.implicitHeight) : hourGhost.implicitHeight

                                Item {
                                    id: ampmBox
                                    anchors.left: parent.left
                                    y: root.stacked ? (parent.height - height) / 2 : 0
                                    width: ampmGhost.implicitWidth
                                    height: ampmGhost.implicitHeight
                                    visible: root.amPmVisible
                                    Text { id: ampmGhost; visible: false; text: "~~"; font.family: root.ledTextFontFamily; font.pixelSize: 70 }
                                    Text {
                                        id: tbampm
                                        objectName: "TbAMPM"
                                        visible: root.amPmVisible
                                        text: root.amPmText
                                        font.family: root.ledTextFontFamily
                                        font.pixelSize: 70
                                        color: root.ledColor
                                    }
                                }
                                Row {
                                    id: secondsgrid
                                    objectName: "SecondsGrid"
                                    visible: root.secondsVisible
                                    anchors.bottom: parent.bottom
                                    x: root.stacked ? parent.width - implicitWidth : 0
                                    // A fixed slot, so the blinking does not move the seconds.
                                    Item {
                                        width: tbsecondsblinker.implicitWidth
                                        height: tbsecondsblinker.implicitHeight
                                        Text {
                                            id: tbsecondsblinker
                                            objectName: "TbSecondsBlinker"
                                            text: ":"
                                            visible: root.secondsBlinkerVisible
                                            font.family: root.ledFontFamily
                                            font.pixelSize: 100
                                            color: root.ledColor
                                        }
                                    }
                                    Item {
                                        width: secondGhost.implicitWidth
                                        height: secondGhost.implicitHeight
                                        Text { id: secondGhost; visible: false; text: "88"; font.family: root.ledFontFamily; font.pixelSize: 100 }
                                        Text {
                                            id: tbsecond
                                            objectName: "TbSecond"
                                            anchors.right: parent.right
                                            text: root.secondText
                                            font.family: root.ledFontFamily
                                            font.pixelSize: 100
                                            color: root.ledColor
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Text {
                        id: tbfulldate
                        objectName: "TbFullDate"
                        visible: root.fullDateVisible
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: root.fullDateText
                        color: root.ledColor
                        opacity: root.foregroundOpacity
                        font.pixelSize: visualstategroup.dateSize
                        font.weight: Font.Light
                        font.letterSpacing: 1
                        wrapMode: Text.WordWrap
                    }

                    // The feed ticker; the face calls its reveal and tick hooks.
                    FeedTicker { id: feedticker; width: parent.width; foregroundColor: root.ledColor }
                }
            }

            Item { id: rightcolumn; objectName: "RightColumn"; height: parent.height; width: Math.max(0, root.width * root.rightColumnWidth) }
        }

        // Adaptive layouts by window width.
        Item {
            id: visualstategroup
            objectName: "VisualStateGroup"
            property real dateSize: 32
            states: [
                State {
                    name: "VisualStateMin548"; when: root.width >= 548
                    PropertyChanges { target: visualstategroup; dateSize: Math.max(20, Math.min(44, centercolumn.width * 0.032)) }
                },
                State {
                    name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                    PropertyChanges { target: visualstategroup; dateSize: Math.max(15, centercolumn.width * 0.055) }
                },
                State {
                    name: "VisualStateMin1"; when: root.width < 328
                    PropertyChanges { target: visualstategroup; dateSize: Math.max(12, centercolumn.width * 0.06) }
                }
            ]
        }
    }
}
