import QtQuick
import Velmora

// The feed line under a main clock face: one item, its age, previous / next / reload.
// Texts are shown as plain text, never as markup.
FeedTickerBase {
    id: feedsgrid
    objectName: "FeedsGrid"
    visible: feedsgrid.feedsShown
    implicitHeight: feedscontainer.implicitHeight
    opacity: 0

    readonly property real textSize: Math.max(12, Math.min(22, feedsgrid.width * 0.022))

    NumberAnimation {
        id: sbshowfeeds
        objectName: "SbShowFeeds"
        target: feedsgrid; property: "opacity"; from: 0; to: 1; duration: 600; easing.type: Easing.OutCubic
    }
    // The item dims for a moment, then the next one shows: an idle face draws one extra frame per
    // item change, not a frame every few milliseconds (the dimming lands on the clock's own frame).
    SequentialAnimation {
        id: sbfadeoutfeed
        objectName: "SbFadeOutFeed"
        PropertyAction { target: feedscontainer; property: "opacity"; value: 0.4 }
        PauseAnimation { duration: 150 }
        PropertyAction { target: feedscontainer; property: "opacity"; value: 0 }
    }
    SequentialAnimation {
        id: sbfadeinfeed
        objectName: "SbFadeInFeed"
        PropertyAction { target: feedscontainer; property: "opacity"; value: 1 }
    }

    Item {
        id: feedscontainer
        objectName: "FeedsContainer"
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: Math.max(btnprev.implicitHeight, feedsgrid.textSize * 2.6)

        Text {
            id: btnprev
            objectName: "BtnPrevFeedItem"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2039"
            font.pixelSize: feedsgrid.textSize * 1.8
            color: feedsgrid.foregroundColor
            visible: rssgrid.visible || facebookgrid.visible
            TapHandler { onTapped: feedsgrid.BtnPrevFeedItem_Tapped() }
        }
        Text {
            id: btnnext
            objectName: "BtnNextFeedItem"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "\u203A"
            font.pixelSize: feedsgrid.textSize * 1.8
            color: feedsgrid.foregroundColor
            visible: btnprev.visible
            TapHandler { onTapped: feedsgrid.BtnNextFeedItem_Tapped() }
        }

        Item {
            id: line
            anchors.left: btnprev.right
            anchors.right: btnnext.left
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height

            Item {
                id: rssgrid
                objectName: "RssGrid"
                anchors.fill: parent
                visible: feedsgrid.rssVisible
                TapHandler { onTapped: feedsgrid.CurrentRSSFeed_Tapped() }

                // A feed icon: a dot and two arcs.
                Item {
                    id: rssiconpath
                    objectName: "RSSIconPath"
                    property color fill: feedsgrid.foregroundColor
                    width: feedsgrid.textSize; height: width
                    anchors.verticalCenter: parent.verticalCenter
                    clip: true
                    Rectangle { x: 0; y: parent.height - height; width: parent.width * 0.28; height: width; radius: width / 2; color: rssiconpath.fill }
                    Rectangle {
                        x: -width / 2; y: parent.height - height / 2
                        width: parent.width * 1.3; height: width; radius: width / 2
                        color: "transparent"; border.color: rssiconpath.fill; border.width: Math.max(2, parent.width * 0.14)
                    }
                    Rectangle {
                        x: -width / 2; y: parent.height - height / 2
                        width: parent.width * 2.1; height: width; radius: width / 2
                        color: "transparent"; border.color: rssiconpath.fill; border.width: Math.max(2, parent.width * 0.14)
                    }
                }
                Text {
                    id: tbrssfeeddate
                    objectName: "TbRSSFeedDate"
                    anchors.left: rssiconpath.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: feedsgrid.rssDate
                    color: feedsgrid.foregroundColor
                    opacity: 0.75
                    font.pixelSize: feedsgrid.textSize * 0.8
                }
                Text {
                    id: tbrssfeedtitle
                    objectName: "TbRSSFeedTitle"
                    anchors.left: tbrssfeeddate.right
                    anchors.right: parent.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: feedsgrid.rssTitle
                    color: feedsgrid.foregroundColor
                    font.pixelSize: feedsgrid.textSize
                    maximumLineCount: 1
                    clip: true
                    // Titles come padded with spaces: only a title that is itself too wide is elided.
                    elide: tbrssfeedtitlefit.width > width ? Text.ElideRight : Text.ElideNone
                    TextMetrics { id: tbrssfeedtitlefit; font: tbrssfeedtitle.font; text: tbrssfeedtitle.text.trim() }
                }
            }

            Item {
                id: facebookgrid
                objectName: "FacebookGrid"
                anchors.fill: parent
                visible: feedsgrid.facebookVisible
                TapHandler { onTapped: feedsgrid.CurrentFacebookFeed_Tapped() }

                Rectangle {
                    id: facebookiconpath
                    objectName: "FacebookIconPath"
                    property color fill: feedsgrid.foregroundColor
                    width: feedsgrid.textSize; height: width; radius: width * 0.2
                    anchors.verticalCenter: parent.verticalCenter
                    color: fill
                    Text {
                        anchors.centerIn: parent
                        text: "f"
                        font.bold: true
                        font.pixelSize: parent.height * 0.9
                        color: "black"
                    }
                }
                Text {
                    id: tbfbfeeddate
                    objectName: "TbFBFeedDate"
                    anchors.left: facebookiconpath.right
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: feedsgrid.fbDate
                    color: feedsgrid.foregroundColor
                    opacity: 0.75
                    font.pixelSize: feedsgrid.textSize * 0.8
                }
                Text {
                    id: tbfbfeedtitle
                    objectName: "TbFBFeedTitle"
                    anchors.left: tbfbfeeddate.right
                    anchors.right: parent.right
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: feedsgrid.fbTitle
                    color: feedsgrid.foregroundColor
                    font.pixelSize: feedsgrid.textSize
                    maximumLineCount: 1
                    clip: true
                    // Titles come padded with spaces: only a title that is itself too wide is elided.
                    elide: tbfbfeedtitlefit.width > width ? Text.ElideRight : Text.ElideNone
                    TextMetrics { id: tbfbfeedtitlefit; font: tbfbfeedtitle.font; text: tbfbfeedtitle.text.trim() }
                }
            }
        }

        Text {
            id: btnreloadfeeds
            objectName: "BtnReloadFeeds"
            anchors.centerIn: parent
            visible: feedsgrid.reloadVisible
            text: "\u21BB"
            font.pixelSize: feedsgrid.textSize * 1.6
            color: feedsgrid.foregroundColor
            TapHandler { onTapped: feedsgrid.BtnReloadFeeds_Tapped() }
        }
        // A ring with a gap that turns while feeds load; nothing runs otherwise.
        Item {
            id: busyindicator
            objectName: "BusyIndicator"
            property bool running: feedsgrid.busy
            anchors.centerIn: parent
            visible: running
            width: feedsgrid.textSize * 1.4; height: width
            Rectangle {
                anchors.fill: parent
                radius: width / 2
                color: "transparent"
                border.color: feedsgrid.foregroundColor
                border.width: Math.max(2, width * 0.12)
                opacity: 0.3
            }
            Rectangle {
                width: Math.max(4, parent.width * 0.22); height: width; radius: width / 2
                x: (parent.width - width) / 2; y: 0
                color: feedsgrid.foregroundColor
            }
            RotationAnimator on rotation {
                from: 0; to: 360; duration: 900; loops: Animation.Infinite
                running: busyindicator.running
            }
        }
    }
}
