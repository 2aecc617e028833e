import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Velmora

// The media player: its command bar along the bottom of the page and the playlists panel above
// it. The code-behind (MediaPlayer) holds the state and handles every action.
MediaPlayerBase {
    id: root
    readonly property bool playing: root.playPauseGlyph === "\uE103"

    StateGroup {
        objectName: "VisualStateGroup"
        states: [
            State { name: "VisualStateMin548"; when: root.width >= 548
                PropertyChanges { target: playlistsGrid; width: Math.min(root.width, 480) }
                PropertyChanges { target: tbNowPlaying; visible: true } },
            State { name: "VisualStateMin328"; when: root.width >= 328 && root.width < 548
                PropertyChanges { target: playlistsGrid; width: root.width }
                PropertyChanges { target: tbNowPlaying; visible: true } },
            State { name: "VisualStateMin1"; when: root.width < 328
                PropertyChanges { target: playlistsGrid; width: root.width }
                PropertyChanges { target: tbNowPlaying; visible: false } }
        ]
    }

    // The playlists panel: music and radio panes.
    Rectangle {
        id: playlistsGrid
        objectName: "PlaylistsGrid"
        visible: root.playlistsGridVisible && root.commandBarVisible
        anchors { right: parent.right; bottom: mediaPlayerCommandBar.visible ? mediaPlayerCommandBar.top : parent.bottom }
        height: Math.max(0, (root.parent ? root.parent.height : 480) - 120)
        width: 480
        color: "#F0181818"

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            SubViewHeader {
                id: playlistsHeader
                objectName: "PlaylistsHeader"
                Layout.fillWidth: true
                headerTitle: root.text("LblPlayerTitle", "Music and radio")
            }
            TabBar {
                id: mainPivot
                objectName: "MainPivot"
                Layout.fillWidth: true
                currentIndex: root.mainPivotIndex
                onCurrentIndexChanged: root.mainPivotIndex = currentIndex
                TabButton { objectName: "PivotMusic"; text: root.text("LblMusic", "Music") }
                TabButton { objectName: "PivotRadio"; text: root.text("LblRadio", "Radio") }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: mainPivot.currentIndex
                ColumnLayout {
                    spacing: 6
                    ComboBox {
                        id: cmbMusicPlaylists
                        objectName: "CmbMusicPlaylists"
                        Layout.fillWidth: true
                        model: root.musicPlaylistNames
                        currentIndex: root.musicPlaylistIndex
                        onActivated: (index) => root.CmbMusicPlaylists_SelectionChanged(index)
                    }
                    ListView {
                        id: musicTracksListView
                        objectName: "MusicTracksListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: root.trackRows
                        currentIndex: root.trackIndex
                        delegate: playlistItem
                    }
                }
                ColumnLayout {
                    spacing: 6
                    ComboBox {
                        id: cmbRadioPlaylists
                        objectName: "CmbRadioPlaylists"
                        Layout.fillWidth: true
                        model: root.radioPlaylistNames
                        currentIndex: root.radioPlaylistIndex
                        onActivated: (index) => root.CmbRadioPlaylists_SelectionChanged(index)
                    }
                    ListView {
                        id: radioStationsListView
                        objectName: "RadioStationsListView"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        clip: true
                        model: root.stationRows
                        currentIndex: root.stationIndex
                        delegate: playlistItem
                    }
                }
            }
        }
        BusyIndicator {
            id: busyIndicator
            objectName: "BusyIndicator"
            anchors.centerIn: parent
            running: root.busy
            visible: root.busy
        }
    }

    // One row of a list; tapping it opens its commands.
    Component {
        id: playlistItem
        ItemDelegate {
            id: row
            required property var modelData
            required property int index
            width: ListView.view ? ListView.view.width : 0
            highlighted: ListView.isCurrentItem
            readonly property bool isMusic: ListView.view === musicTracksListView
            contentItem: RowLayout {
                spacing: 8
                Text {
                    text: row.modelData.current ? "\u25B6" : ""
                    color: "#1E90FF"
                    Layout.preferredWidth: 16
                }
                Column {
                    Layout.fillWidth: true
                    Text { text: row.modelData.name; color: row.modelData.current ? "#1E90FF" : "white"; font.pixelSize: 15; elide: Text.ElideRight; width: parent.width }
                    Text { text: row.modelData.detail || ""; color: "#A0A0A0"; font.pixelSize: 12; elide: Text.ElideRight; width: parent.width }
                }
                Text { text: row.modelData.length || ""; color: "#A0A0A0"; font.pixelSize: 12 }
            }
            onClicked: itemFlyout.popup()
            TapHandler { acceptedButtons: Qt.RightButton; onTapped: itemFlyout.popup() }
            Menu {
                id: itemFlyout
                objectName: row.isMusic ? "TrackFlyout" : "StationFlyout"
                MenuItem {
                    objectName: row.isMusic ? "PlayMusicTrack" : "PlayRadioStation"
                    text: root.text("BtnPlay", "Play")
                    onTriggered: row.isMusic ? root.PlayMusicTrack_OnClick(row.index) : root.PlayRadioStation_OnClick(row.index)
                }
            }
        }
    }

    onScrollIntoView: (musicList, row) => (musicList ? musicTracksListView : radioStationsListView).positionViewAtIndex(row, ListView.Contain)

    // The command bar with the playback buttons.
    Rectangle {
        id: mediaPlayerCommandBar
        objectName: "MediaPlayerCommandBar"
        visible: root.commandBarVisible && root.commandBarOpen
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 64
        color: "#E8202020"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 4
            Button {
                id: showPlaylistButton
                objectName: "ShowPlaylistButton"
                flat: true
                text: "\u2630"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblPlaylists", "Playlists")
                onClicked: root.ShowPlaylistsButton_OnClick()
            }
            Button {
                id: btnShuffle
                objectName: "BtnShuffle"
                flat: true
                checkable: true
                checked: root.shuffleChecked
                text: "\u21C4"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblShuffle", "Shuffle")
                onToggled: checked ? root.ShuffleButton_OnChecked() : root.ShuffleButton_OnUnchecked()
            }
            Button {
                id: btnLoop
                objectName: "BtnLoop"
                flat: true
                checkable: true
                checked: root.loopChecked
                text: "\u21BB"
                font.pixelSize: 18
                ToolTip.visible: hovered
                ToolTip.text: root.text("LblLoop", "Repeat")
                onToggled: checked ? root.LoopButton_OnChecked() : root.LoopButton_OnUnchecked()
            }
            Button {
                id: btnPrev
                objectName: "BtnPrev"
                property string tag: "Prev"
                flat: true
                text: "\u25C0\u25C0"
                font.pixelSize: 18
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Button {
                id: btnPlayPause
                objectName: "BtnPlayPause"
                property string tag: "PlayPause"
                property string glyph: root.playPauseGlyph
                flat: true
                Accessible.name: root.playing ? "Pause" : "Play"
                icon.source: root.iconsFolder + (root.playing ? "pause.svg" : "play.svg")
                icon.color: "white"
                icon.width: 28
                icon.height: 28
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Button {
                id: btnNext
                objectName: "BtnNext"
                property string tag: "Next"
                flat: true
                text: "\u25B6\u25B6"
                font.pixelSize: 18
                onClicked: root.PlaybackButtons_OnClick(tag)
            }
            Text {
                id: tbNowPlaying
                objectName: "TbNowPlaying"
                Layout.preferredWidth: Math.min(240, root.width / 4)
                text: root.nowPlaying
                color: "white"
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Text {
                id: tbMediaCurrentTime
                objectName: "TbMediaCurrentTime"
                text: root.currentTimeText
                color: "#C0C0C0"
                font.pixelSize: 12
            }
            Slider {
                id: mediaPositionSlider
                objectName: "MediaPositionSlider"
                Layout.fillWidth: true
                enabled: root.isMusicMode
                from: 0
                to: Math.max(1, root.durationSeconds)
                value: pressed ? value : root.positionSeconds
                onMoved: root.MediaPositionSlider_OnMoved(value)
            }
            Text {
                id: tbMediaLength
                objectName: "TbMediaLength"
                text: root.lengthText
                color: "#C0C0C0"
                font.pixelSize: 12
            }
            Button {
                objectName: "BtnCloseCommandBar"
                flat: true
                text: "\u2715"
                onClicked: root.commandBarOpen = false
            }
        }
    }
}
